import { call } from '../platform/bridge';

/** In the order of the method choice. */
export const PAYMENT_METHODS = ['cash', 'bankTransfer', 'card', 'cheque', 'other'] as const;
export type PaymentMethod = (typeof PAYMENT_METHODS)[number];

/** Money received against one invoice, in the invoice's currency. */
export interface Payment {
  id: number;
  invoiceId: number;
  /** As typed; the invoice's paid amount is the rounded sum. */
  amount: number;
  paymentDate: string;
  method: PaymentMethod;
  reference: string;
  notes: string;
  createdAt: string;
}

/** A payment of a company's invoice that is not cancelled, with that invoice's currency. */
export interface ReportPayment {
  amount: number;
  paymentDate: string;
  currency: string;
}

export type NewPayment = Omit<Payment, 'id' | 'createdAt'>;

/** The invoice's payments, oldest payment date first, then by creation. */
export const listPayments = (invoiceId: number) => call<Payment[]>('listPayments', { invoiceId });

export const listReportPayments = (companyId: number) => call<ReportPayment[]>('listReportPayments', { companyId });

/**
 * Records the payment (amount above 0; more than the balance is allowed) and
 * re-derives the invoice's paid amount, balance and status; resolves to its id.
 */
export const addPayment = (payment: NewPayment) => call<number>('addPayment', { ...payment });

/** Deletes the payment and re-derives the figures of the invoice it belonged to. */
export const deletePayment = (paymentId: number, invoiceId: number) =>
  call<null>('deletePayment', { paymentId, invoiceId });
