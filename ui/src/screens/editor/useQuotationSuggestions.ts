// The quotation numbers an invoice offers while its field is typed in: a
// page of the company's proposals matching the text (by number, customer or
// linked invoice), so years of proposals are never read whole.
import { useEffect, useState } from 'preact/hooks';
import { queryProposals } from '../../records/proposals';

const OFFERED = 20;

export function useQuotationSuggestions(companyId: number, text: string, wanted: boolean): string[] {
  const [numbers, setNumbers] = useState<string[]>([]);
  useEffect(() => {
    if (!wanted) return;
    let current = true;
    // Suggestions are a convenience: without them the field still takes any text.
    queryProposals(companyId, { search: text.trim(), page: 1, pageSize: OFFERED, status: '' }).then(
      (result) => current && setNumbers(result.rows.map((row) => row.proposalNumber)),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [companyId, text, wanted]);
  return numbers;
}
