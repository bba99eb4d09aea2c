// TEMPORARY scaffold until the typed record wrappers and money rules land.
import { call } from '../platform/bridge';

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
  invoiceCount: number;
}
export type CustomerFields = Omit<Customer, 'id' | 'createdAt' | 'invoiceCount'>;

export interface Product {
  id: number;
  name: string;
  nameArabic: string;
  description: string;
  unit: string;
  unitPrice: number;
  createdAt: string;
}
export type ProductFields = Omit<Product, 'id' | 'createdAt'>;

export interface ListQuery {
  companyId: number;
  search: string;
  page: number;
  pageSize: number;
}
export interface ListPage<Row> {
  rows: Row[];
  total: number;
  totalAll: number;
  page: number;
  pageCount: number;
}

export const queryCustomers = (query: ListQuery) => call<ListPage<Customer>>('queryCustomers', { ...query });
export const createCustomer = (companyId: number, customer: CustomerFields) => call<number>('createCustomer', { companyId, customer });
export const updateCustomer = (customerId: number, customer: CustomerFields) => call<void>('updateCustomer', { customerId, customer });
export const deleteCustomer = (customerId: number) => call<boolean>('deleteCustomer', { customerId });
export const queryProducts = (query: ListQuery) => call<ListPage<Product>>('queryProducts', { ...query });
export const createProduct = (companyId: number, product: ProductFields) => call<number>('createProduct', { companyId, product });
export const updateProduct = (productId: number, product: ProductFields) => call<void>('updateProduct', { productId, product });
export const deleteProduct = (productId: number) => call<void>('deleteProduct', { productId });

