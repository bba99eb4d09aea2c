import { call } from '../platform/bridge';
import type { InvoiceRow } from './invoices';

/** An unrounded sum in one currency. */
export interface CurrencyAmount {
  currency: string;
  amount: number;
}

/**
 * The dashboard over all of a company's invoices. The money figures list one sum per currency, the
 * currency of the newest counted invoice first; drafts and cancelled invoices count in none of them.
 */
export interface DashboardFigures {
  /** Invoices neither draft nor cancelled. */
  issued: number;
  invoiced: CurrencyAmount[];
  collected: CurrencyAmount[];
  /** Negative balances of overpaid invoices add 0. */
  outstanding: CurrencyAmount[];
  overdue: number;
  /** The eight newest invoices of any status. */
  recent: InvoiceRow[];
}

export const dashboardFigures = (companyId: number, today?: string) =>
  call<DashboardFigures>('dashboardFigures', { companyId, today });
