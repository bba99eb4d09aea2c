import { useEffect, useState } from 'preact/hooks';
import type { InvoiceDesign } from '../../records/design';
import type { Statement } from '../../records/statements';
import { errorText } from '../../platform/errorText';
import { saveShownPdf } from '../../documents/documentCompany';
import { printDocument } from '../../documents/print';
import { toast } from '../../ui/toasts';

type Job = { to: 'print' | 'pdf'; statement: Statement };

/**
 * Printing a statement that the screen shows only a page of: each request
 * fetches it whole (`whole`), which is then drawn (`statement`), and once it
 * is in the document and its fonts are loaded, it prints or is saved as PDF
 * under `title`. `ready` is false until the design to print with is known.
 */
export function useStatementPrint(title: string, design: InvoiceDesign, ready: boolean, whole: () => Promise<Statement>) {
  const [job, setJob] = useState<Job | null>(null);
  useEffect(() => {
    if (!job) return;
    let current = true;
    // Laid out now, so that the fonts it needs are being fetched when we wait for them.
    document.querySelector<HTMLElement>('.statement-print-source')?.getBoundingClientRect();
    void document.fonts.ready.then(() => {
      if (!current) return;
      if (job.to === 'print') printDocument(title, design);
      else void saveShownPdf(title, design);
    });
    return () => {
      current = false;
    };
  }, [job]);
  return {
    ready,
    statement: job?.statement ?? null,
    request: (to: Job['to']) =>
      whole().then(
        (statement) => setJob({ to, statement }),
        (failure: unknown) => toast.error(errorText(failure)),
      ),
  };
}
