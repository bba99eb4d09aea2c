import { call } from '../platform/bridge';
import type { PageRequest, PageResult } from './page';

/** A product or service as stored; the price has no currency of its own. */
export interface Product {
  id: number;
  name: string;
  nameArabic: string;
  description: string;
  unit: string;
  unitPrice: number;
  createdAt: string;
}

/** The fields a form saves; texts are trimmed by the core, the price is stored as given. */
export type ProductFields = Omit<Product, 'id' | 'createdAt'>;

/** The company's products by name. */
export const listProducts = (companyId: number) => call<Product[]>('listProducts', { companyId });

/** Resolves to the new product's id. */
export const createProduct = (companyId: number, product: ProductFields) =>
  call<number>('createProduct', { companyId, product });

export const updateProduct = (productId: number, product: ProductFields) =>
  call<null>('updateProduct', { productId, product });

/** Deletes the product; document lines keep their texts and amounts and lose only the link. */
export const deleteProduct = (productId: number) => call<null>('deleteProduct', { productId });

/** One page of the company's products searched by name, Arabic name and description. */
export const queryProducts = (companyId: number, request: PageRequest) =>
  call<PageResult<Product>>('queryProducts', { companyId, ...request });
