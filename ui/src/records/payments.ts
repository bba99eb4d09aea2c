import { call } from '../platform/bridge';
import { formatDocumentNumber, roundMoney } from './money';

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

/** The number printed on a payment's receipt: RC- and the payment's id in at least six digits. */
export const receiptNumber = (paymentId: number) => formatDocumentNumber('RC-', paymentId, 6);

/**
 * What was left to pay once `payment` was received: the total less every
 * payment up to and including it, in the order the invoice lists them
 * (payment date, then recording). Null when the payment is not among them.
 */
export function balanceAfterPayment(total: number, payments: readonly Payment[], paymentId: number, currency: string): number | null {
  const index = payments.findIndex((payment) => payment.id === paymentId);
  if (index < 0) return null;
  let paid = 0;
  for (const payment of payments.slice(0, index + 1)) paid += payment.amount;
  return roundMoney(total - roundMoney(paid, currency), currency);
}
