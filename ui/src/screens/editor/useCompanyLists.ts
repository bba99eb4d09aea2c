// What the editor offers to choose from, read from the document's company
// when the editor opens: its customers and products.
import { useEffect, useState } from 'preact/hooks';
import { errorText } from '../../platform/errorText';
import { listCustomers, type Customer } from '../../records/customers';
import { listProducts, type Product } from '../../records/products';
import { toast } from '../../ui/toasts';

export interface CompanyLists {
  customers: Customer[];
  products: Product[];
  /** Reads the customers again (after one was added). */
  reloadCustomers(): Promise<void>;
}

/**
 * `known` (a stored document's customer) is offered until the company's
 * customers are read: ten thousand take a moment, and the editor is usable
 * with its customer shown before they arrive.
 */
export function useCompanyLists(companyId: number, known: Customer | null): CompanyLists {
  const [customers, setCustomers] = useState<Customer[]>(() => (known ? [known] : []));
  const [products, setProducts] = useState<Product[]>([]);

  useEffect(() => {
    let current = true;
    const report = (failure: unknown) => current && toast.error(errorText(failure));
    listCustomers(companyId).then((rows) => current && setCustomers(rows), report);
    listProducts(companyId).then((rows) => current && setProducts(rows), report);
    return () => {
      current = false;
    };
  }, [companyId]);

  const reloadCustomers = async () => {
    try {
      setCustomers(await listCustomers(companyId));
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  return { customers, products, reloadCustomers };
}
