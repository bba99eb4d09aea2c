import { call } from '../platform/bridge';
import type { Customer } from './customers';
import type { CurrencyCode, DocumentLanguage, InvoiceStatus, ShownInvoiceStatus } from './money';
import type { PageRequest, PageResult } from './page';

/** A line of the document being written in the editor. */
export interface DraftItem {
  /** Identity for the editor only; never stored. */
  key: string;
  productId: number | null;
  description: string;
  descriptionArabic: string;
  quantity: number;
  unitPrice: number;
}

/**
 * The document being written, handed to the create and update operations of
 * invoices and proposals. For a proposal `invoiceDate` is the proposal date,
 * `dueDate` the valid-until date, and `quotationNumber` is ignored.
 */
export interface InvoiceDraft {
  quotationNumber: string;
  invoiceDate: string;
  /** Empty for none. */
  dueDate: string;
  /** Null is refused with "Customer is required". */
  customerId: number | null;
  /** Any code is accepted; one not in the table counts as two decimals. */
  currency: CurrencyCode | string;
  language: DocumentLanguage;
  items: DraftItem[];
  /** An amount, clamped to 0 … subtotal when stored. */
  discount: number;
  /** A percentage, stored as typed; below 0 counts as 0. */
  taxRate: number;
  notes: string;
  notesArabic: string;
}

/** A line as stored. */
export interface InvoiceItem {
  id: number;
  productId: number | null;
  description: string;
  descriptionArabic: string;
  quantity: number;
  unitPrice: number;
  total: number;
}

/** An invoice as stored, with its computed totals. */
export interface Invoice {
  id: number;
  companyId: number;
  invoiceNumber: string;
  quotationNumber: string;
  invoiceDate: string;
  dueDate: string | null;
  customerId: number;
  currency: string;
  language: DocumentLanguage;
  subtotal: number;
  discount: number;
  tax: number;
  total: number;
  paid: number;
  balance: number;
  taxRate: number;
  notes: string;
  notesArabic: string;
  status: InvoiceStatus;
  createdAt: string;
  updatedAt: string;
}

/** A row of the invoice list: the invoice with its customer's names ("" when the customer is gone). */
export interface InvoiceListItem extends Invoice {
  customerName: string;
  customerNameArabic: string;
}

/** A row of a list screen: also the status to show, "overdue" included. */
export interface InvoiceRow extends InvoiceListItem {
  effective: ShownInvoiceStatus;
}

/** One invoice with its lines in order and its customer. */
export interface InvoiceWithItems extends Invoice {
  items: InvoiceItem[];
  customer: Customer | null;
}

export interface ProposedInvoiceNumber {
  number: string;
  sequence: number;
}

/** The invoice list screen's request: search, status filter ("" for all, "overdue" derived) and page. */
export interface InvoiceQuery extends PageRequest {
  status: ShownInvoiceStatus | '';
  /** YYYY-MM-DD; the local date when absent. */
  today?: string;
}

/** The company's invoices, newest invoice date first, later-created first on the same date. */
export const listInvoices = (companyId: number) => call<InvoiceListItem[]>('listInvoices', { companyId });

/** The invoice, or null when there is none with that id. */
export const getInvoice = (invoiceId: number) => call<InvoiceWithItems | null>('getInvoice', { invoiceId });

/** The next automatic number; the company's counter is not changed. */
export const proposeInvoiceNumber = (companyId: number) =>
  call<ProposedInvoiceNumber>('proposeInvoiceNumber', { companyId });

/**
 * Resolves to the new invoice's id. Pass `typedNumber` only when the user typed a number other than the
 * proposed one; a number used by any invoice in any letter case rejects with "numberInUse".
 */
export const createInvoice = (draft: InvoiceDraft, companyId: number, status: InvoiceStatus = 'draft', typedNumber?: string) =>
  call<number>('createInvoice', { draft, companyId, status, typedNumber });

/** Pass `typedNumber` only when the user changed the invoice's number. */
export const updateInvoice = (invoiceId: number, draft: InvoiceDraft, typedNumber?: string) =>
  call<null>('updateInvoice', { invoiceId, draft, typedNumber });

/** The requested status, adjusted to the payments ("sent" with payments stores "partial" or "paid"). */
export const setInvoiceStatus = (invoiceId: number, status: InvoiceStatus) =>
  call<null>('setInvoiceStatus', { invoiceId, status });

export const recomputeInvoicePayments = (invoiceId: number) => call<null>('recomputeInvoicePayments', { invoiceId });

/** Removes the invoice with its lines and payments; a proposal converted into it returns to "accepted". */
export const deleteInvoice = (invoiceId: number) => call<null>('deleteInvoice', { invoiceId });

/** Exactly the rows the invoice list shows for the request, in its order. */
export const queryInvoices = (companyId: number, request: InvoiceQuery) =>
  call<PageResult<InvoiceRow>>('queryInvoices', { companyId, ...request });
