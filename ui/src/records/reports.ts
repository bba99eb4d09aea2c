import { call } from '../platform/bridge';
import type { ShownInvoiceStatus } from './money';

export interface MonthFigures {
  invoiced: number;
  collected: number;
  count: number;
}

export interface CustomerFigures {
  customerId: number;
  name: string;
  nameArabic: string;
  total: number;
  /** Never below 0 per invoice. */
  balance: number;
  count: number;
}

export interface StatusFigures {
  count: number;
  total: number;
}

/**
 * The figures of one company, year and currency. Amounts are unrounded sums: round them only to show them.
 * Drafts and cancelled invoices count only in `statusCounts`; collected is by payment date.
 */
export interface ReportFigures {
  /** Exactly 12, January first. */
  months: MonthFigures[];
  /** At most 10, highest total first. */
  topCustomers: CustomerFigures[];
  /** By effective status; statuses without invoices are absent. */
  statusCounts: Partial<Record<ShownInvoiceStatus, StatusFigures>>;
  totals: { invoiced: number; collected: number; outstanding: number; count: number };
}

/** The figures of a period without invoices or payments. */
export function emptyReportFigures(): ReportFigures {
  return {
    months: Array.from({ length: 12 }, () => ({ invoiced: 0, collected: 0, count: 0 })),
    topCustomers: [],
    statusCounts: {},
    totals: { invoiced: 0, collected: 0, outstanding: 0, count: 0 },
  };
}

/** The current year and every year with an invoice, newest first. */
export const reportYears = (companyId: number, today?: string) => call<number[]>('reportYears', { companyId, today });

export const computeReportFigures = (companyId: number, year: number, currency: string, today?: string) =>
  call<ReportFigures>('computeReportFigures', { companyId, year, currency, today });
