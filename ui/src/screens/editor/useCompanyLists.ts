// What the editor offers to choose from, read from the document's company
// when the editor opens: customers, products and, for an invoice, the
// numbers of the company's proposals as quotation suggestions.
import { useEffect, useState } from 'preact/hooks';
import { errorText } from '../../platform/errorText';
import { listCustomers, type Customer } from '../../records/customers';
import { listProducts, type Product } from '../../records/products';
import { listProposals } from '../../records/proposals';
import { toast } from '../../ui/toasts';
import type { DocumentKind } from './kinds';

export interface CompanyLists {
  customers: Customer[];
  products: Product[];
  quotationNumbers: string[];
  /** Reads the customers again (after one was added). */
  reloadCustomers(): Promise<void>;
}

export function useCompanyLists(companyId: number, kind: DocumentKind): CompanyLists {
  const [customers, setCustomers] = useState<Customer[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [quotationNumbers, setQuotationNumbers] = useState<string[]>([]);

  useEffect(() => {
    let current = true;
    const report = (failure: unknown) => current && toast.error(errorText(failure));
    listCustomers(companyId).then((rows) => current && setCustomers(rows), report);
    listProducts(companyId).then((rows) => current && setProducts(rows), report);
    // Suggestions are a convenience: without them the field still takes any text.
    if (kind === 'invoice')
      listProposals(companyId).then(
        (rows) => current && setQuotationNumbers(rows.map((row) => row.proposalNumber)),
        () => undefined,
      );
    return () => {
      current = false;
    };
  }, [companyId, kind]);

  const reloadCustomers = async () => {
    try {
      setCustomers(await listCustomers(companyId));
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  return { customers, products, quotationNumbers, reloadCustomers };
}
