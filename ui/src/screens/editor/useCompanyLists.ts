// What the editor offers to choose from in the document's company: its
// customers and products, searched page by page through the core, and the
// chosen customer, held as a record of its own so that it shows whether or
// not it is among the pages read.
import { useState } from 'preact/hooks';
import { queryCustomers, type Customer } from '../../records/customers';
import { queryProducts, type Product } from '../../records/products';
import { usePickerPages, type PickerPages } from './usePickerPages';

export interface CompanyLists {
  customers: PickerPages<Customer>;
  products: PickerPages<Product>;
  /** The document's customer as last chosen; a stored document's own at first. */
  customer: Customer | null;
  setCustomer(customer: Customer | null): void;
}

export function useCompanyLists(companyId: number, known: Customer | null): CompanyLists {
  const customers = usePickerPages(companyId, queryCustomers);
  const products = usePickerPages(companyId, queryProducts);
  const [customer, setCustomer] = useState(known);
  return { customers, products, customer, setCustomer };
}
