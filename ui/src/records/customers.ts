import { call } from '../platform/bridge';
import type { PageRequest, PageResult } from './page';

/** A customer as stored. */
export interface Customer {
  id: number;
  name: string;
  nameArabic: string;
  email: string;
  phone: string;
  address: string;
  addressArabic: string;
  taxNumber: string;
  notes: string;
  createdAt: string;
}

/** A row of the customer list: the customer and the number of its invoices of any status. */
export interface CustomerListItem extends Customer {
  invoiceCount: number;
}

/** The fields a form saves; every one is required and trimmed by the core. */
export type CustomerFields = Omit<Customer, 'id' | 'createdAt'>;

/** The company's customers by name. */
export const listCustomers = (companyId: number) => call<CustomerListItem[]>('listCustomers', { companyId });

/** The customer, or null when there is none with that id. */
export const getCustomer = (customerId: number) => call<Customer | null>('getCustomer', { customerId });

/** Resolves to the new customer's id. */
export const createCustomer = (companyId: number, customer: CustomerFields) =>
  call<number>('createCustomer', { companyId, customer });

export const updateCustomer = (customerId: number, customer: CustomerFields) =>
  call<null>('updateCustomer', { customerId, customer });

/** False (and nothing deleted) when an invoice or proposal names the customer. */
export const deleteCustomer = (customerId: number) => call<boolean>('deleteCustomer', { customerId });

/** One page of the company's customers searched by name, Arabic name, email, phone and tax number. */
export const queryCustomers = (companyId: number, request: PageRequest) =>
  call<PageResult<CustomerListItem>>('queryCustomers', { companyId, ...request });
