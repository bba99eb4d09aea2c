// The corrections the invoice defaults get before they are stored.
import type { AppSettings } from '../../records/settings';

export const invoiceDefaultFields = [
  'invoicePrefix',
  'invoiceNumberLength',
  'nextInvoiceNumber',
  'defaultCurrency',
  'defaultInvoiceLanguage',
  'defaultTaxRate',
  'defaultDueDays',
  'defaultNotes',
  'defaultNotesArabic',
  'proposalPrefix',
  'nextProposalNumber',
  'defaultValidityDays',
] as const;

export type InvoiceDefaults = Pick<AppSettings, (typeof invoiceDefaultFields)[number]>;

/** The whole part of a typed number; 0 when it spells none. */
const whole = (value: number) => (Number.isFinite(value) ? Math.trunc(value) : 0);

/** A counter: whole, at least 1, and no larger than a number the file keeps exactly. */
const counter = (value: number) => Math.min(Number.MAX_SAFE_INTEGER, Math.max(1, whole(value)));

/** A count of days: whole, at least 0. */
const days = (value: number) => Math.min(Number.MAX_SAFE_INTEGER, Math.max(0, whole(value)));

/** Whole numbers in range for the counters, the number length (1 … 12) and the day counts; texts and tax rate as typed. */
export function correctInvoiceDefaults(fields: InvoiceDefaults): InvoiceDefaults {
  return {
    ...fields,
    invoiceNumberLength: Math.min(12, Math.max(1, whole(fields.invoiceNumberLength))),
    nextInvoiceNumber: counter(fields.nextInvoiceNumber),
    nextProposalNumber: counter(fields.nextProposalNumber),
    defaultDueDays: days(fields.defaultDueDays),
    defaultValidityDays: days(fields.defaultValidityDays),
  };
}
