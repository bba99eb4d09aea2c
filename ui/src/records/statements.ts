import { call } from '../platform/bridge';
import type { Customer } from './customers';
import type { Period } from './period';

/** One line of a statement: an invoice (debit) or a payment received (credit). */
export interface StatementEntry {
  date: string;
  kind: 'invoice' | 'payment';
  /** The invoice's or the payment's id. */
  id: number;
  /** The invoice the entry belongs to: the invoice itself, or the one the payment paid. */
  invoiceId: number;
  /** The invoice's number. */
  number: string;
  /** Payments only; empty for invoices. */
  method: string;
  reference: string;
  debit: number;
  credit: number;
  /** What was owed after this entry. */
  balance: number;
}

/** A customer's account in one currency over a period; drafts and cancelled invoices do not count. */
export interface Statement {
  customer: Customer;
  /** The customer's company, whose design prints the statement. */
  companyId: number;
  currency: string;
  /** The currencies of the customer's invoices, the most used first. */
  currencies: string[];
  /** Null: open at that end. */
  from: string | null;
  to: string | null;
  /** What was owed before `from`. */
  opening: number;
  /** The entries of the period, or of the page asked for. */
  entries: StatementEntry[];
  /** How many entries the period holds. */
  entryCount: number;
  /** With a page asked for: the page shown (clamped) and how many there are. */
  page?: number;
  pageCount?: number;
  closing: number;
  invoiced: number;
  paid: number;
}

/**
 * The statement of the customer; without a currency, in the customer's most used one; with a page, only that
 * page's entries (a long statement then costs the screen one page). Fails with "Customer not found".
 */
export const customerStatement = (customerId: number, period: Period, currency?: string, page?: { page: number; pageSize: number }) =>
  call<Statement>('customerStatement', {
    customerId,
    ...(currency ? { currency } : {}),
    ...(period.from ? { from: period.from } : {}),
    ...(period.to ? { to: period.to } : {}),
    ...(page ?? {}),
  });

/** The interface path of a customer's statement, in `currency` when given. */
export const statementPath = (customerId: number, currency?: string) =>
  `/customers/${customerId}/statement${currency ? `?currency=${encodeURIComponent(currency)}` : ''}`;
