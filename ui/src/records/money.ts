// Money, currencies and dates: the same rules as the core's records/money,
// held bit-for-bit equal by the shared case table in tests/vectors/money.json,
// plus the display formatting that runs on every keystroke.

export type CurrencyCode = 'IQD' | 'USD' | 'EUR';
/** The language of a document; formatting takes this or an interface language. */
export type DocumentLanguage = 'en' | 'ar' | 'bilingual';
/** The statuses an invoice can be stored with. */
export type InvoiceStatus = 'draft' | 'sent' | 'partial' | 'paid' | 'cancelled';
/** What is shown: a stored status, or "overdue" derived at display time. */
export type ShownInvoiceStatus = InvoiceStatus | 'overdue';

export interface Currency {
  code: CurrencyCode;
  decimals: number;
  /** The symbol of the Arabic form. */
  symbol: string;
  labelKey: `common:currencies.${CurrencyCode}`;
}

/** In the order of every currency choice list. */
export const CURRENCIES: readonly Currency[] = [
  { code: 'IQD', decimals: 0, symbol: 'د.ع', labelKey: 'common:currencies.IQD' },
  { code: 'USD', decimals: 2, symbol: '$', labelKey: 'common:currencies.USD' },
  { code: 'EUR', decimals: 2, symbol: '€', labelKey: 'common:currencies.EUR' },
];
export const DEFAULT_CURRENCY: CurrencyCode = 'IQD';
export const DOCUMENT_LANGUAGES: readonly DocumentLanguage[] = ['en', 'ar', 'bilingual'];
export const INVOICE_STATUSES: readonly InvoiceStatus[] = ['draft', 'sent', 'partial', 'paid', 'cancelled'];

const currencyOf = (code: string) => CURRENCIES.find((c) => c.code === code);

/** IQD 0, USD and EUR 2, any other code 2. */
export function currencyDecimals(code: string): number {
  return currencyOf(code)?.decimals ?? 2;
}

/** The Arabic-form symbol; a code not in the table stands for itself. */
export function currencySymbol(code: string): string {
  return currencyOf(code)?.symbol ?? code;
}

type MaybeNumber = number | null | undefined;

/** An absent value, or one that is not a number, counts as 0. */
const orZero = (v: unknown): number => (typeof v === 'number' && !Number.isNaN(v) ? v : 0);

/** amount + 2^-52, scaled, rounded half toward +infinity, unscaled; never -0. */
export function roundMoney(amount: number, currency: string): number {
  const scale = currencyDecimals(currency) === 0 ? 1 : 100;
  const x = amount + Number.EPSILON; // 2^-52 lifts 1.00499999… onto the half
  const y = x * scale;
  return Math.round(y) / scale + 0;
}

export function lineTotal(quantity: MaybeNumber, unitPrice: MaybeNumber, currency: string): number {
  return roundMoney(orZero(quantity) * orZero(unitPrice), currency);
}

export interface TotalsLine {
  quantity?: number | null;
  unitPrice?: number | null;
}

export interface Totals {
  subtotal: number;
  discount: number;
  tax: number;
  total: number;
  paid: number;
  balance: number;
}

/** Subtotal, clamped discount, tax after discount, total, paid and balance, each rounded. */
export function computeTotals(
  lines: readonly TotalsLine[],
  discount: MaybeNumber,
  taxRate: MaybeNumber,
  paid: MaybeNumber,
  currency: string,
): Totals {
  let sum = 0;
  for (const line of lines) sum += lineTotal(line.quantity, line.unitPrice, currency);
  const subtotal = roundMoney(sum, currency);
  // At most the subtotal, then at least 0: a negative subtotal (credit lines)
  // takes no discount rather than a negative one.
  let d = orZero(discount);
  if (d > subtotal) d = subtotal;
  if (d < 0) d = 0;
  const rounded = roundMoney(d, currency);
  let rate = orZero(taxRate);
  if (rate < 0) rate = 0;
  const base = subtotal - rounded;
  const tax = roundMoney((base * rate) / 100, currency);
  const total = roundMoney(base + tax, currency);
  const paidRounded = roundMoney(orZero(paid), currency);
  return {
    subtotal,
    discount: rounded,
    tax,
    total,
    paid: paidRounded,
    balance: roundMoney(total - paidRounded, currency),
  };
}

/** The status an invoice keeps after its total, paid amount or requested status changed. */
export function deriveStoredStatus(status: InvoiceStatus, total: number, paid: number): InvoiceStatus {
  if (status === 'cancelled') return 'cancelled';
  if (total > 0 && paid >= total) return 'paid';
  if (paid > 0) return 'partial';
  if (status === 'paid' || status === 'partial') return 'sent';
  return status;
}

/** "overdue" for a sent or partial invoice past its due date with something left to pay. */
export function effectiveStatus(
  status: InvoiceStatus,
  dueDate: string | null | undefined,
  balance: number,
  today: string = todayDate(),
): ShownInvoiceStatus {
  const open = status === 'sent' || status === 'partial';
  if (open && dueDate && dueDate < today && balance > 0) return 'overdue';
  return status;
}

/** prefix + the sequence padded with zeros to the length (1..12); never cut. */
export function formatDocumentNumber(prefix: string, sequence: MaybeNumber, length: MaybeNumber): string {
  const rawLength = typeof length === 'number' && !Number.isNaN(length) ? Math.trunc(length) : 0;
  const width = Math.min(12, Math.max(1, rawLength === 0 ? 1 : rawLength));
  let n = typeof sequence === 'number' && Number.isFinite(sequence) ? Math.trunc(sequence) : 1;
  if (n < 1) n = 1;
  // BigInt gives every digit of the double, where String(1e21) would give "1e+21".
  return prefix + BigInt(n).toString().padStart(width, '0');
}

const pad2 = (n: number) => String(n).padStart(2, '0');
const pad4 = (n: number) => String(n).padStart(4, '0');

/** The machine's local calendar date, read from the clock at every call. */
export function todayDate(): string {
  const now = new Date();
  return `${pad4(now.getFullYear())}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

const DATE_SHAPE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DAY_MS = 86_400_000;
const MAX_DAYS = 3_000_000; // about 8,000 years either way

/** Midnight UTC of a calendar day; Date.UTC alone would read year 99 as 1999. */
function utcDate(year: number, month: number, day: number): Date {
  const date = new Date(Date.UTC(2000, month - 1, day));
  date.setUTCFullYear(year, month - 1, day);
  return date;
}

/** `date` (YYYY-MM-DD) plus `days` on the UTC calendar; a day past the month's end rolls over. */
export function addDays(date: string, days: number): string {
  const m = DATE_SHAPE.exec(date);
  const month = m ? Number(m[2]) : 0;
  const day = m ? Number(m[3]) : 0;
  if (!m || month < 1 || month > 12 || day < 1 || day > 31) throw new Error(`Invalid date: ${date}`);
  if (!Number.isInteger(days) || Math.abs(days) > MAX_DAYS) throw new Error('Invalid number of days');
  const result = new Date(utcDate(Number(m[1]), month, day).getTime() + days * DAY_MS);
  const year = result.getUTCFullYear();
  if (year < 0 || year > 9999) throw new Error(`Invalid date: ${date}`);
  return `${pad4(year)}-${pad2(result.getUTCMonth() + 1)}-${pad2(result.getUTCDate())}`;
}

// ---- Number output: en-US symbols, also in the Arabic interface ----------

/**
 * `value` with between `minFraction` and `maxFraction` decimals, grouped in
 * threes with commas. Rounds the shortest decimal form that reads back as the
 * same double (1.005 is 1.005, not 1.00499…), halves away from zero. Written by
 * hand because engines disagree on whether Intl rounds the shortest form or
 * the exact binary value; the output is the en-US pattern.
 */
export function formatDecimal(value: MaybeNumber, minFraction: number, maxFraction: number): string {
  const v = orZero(value);
  if (!Number.isFinite(v)) return v > 0 ? '∞' : '-∞';
  const [mantissa, exponent = '0'] = String(Math.abs(v)).split('e');
  const [whole, fraction = ''] = mantissa.split('.');
  // digits with the decimal point after `point` of them (point may be negative or past the end)
  let digits = whole + fraction;
  let point = whole.length + Number(exponent);
  const leading = digits.length - digits.replace(/^0+/, '').length;
  digits = digits.slice(leading);
  point -= leading;

  const keep = point + maxFraction;
  if (keep < digits.length) {
    const roundUp = keep >= 0 && digits[keep] >= '5';
    const kept = keep > 0 ? digits.slice(0, keep).split('').map(Number) : [];
    if (roundUp) {
      let i = kept.length - 1;
      while (i >= 0 && kept[i] === 9) kept[i--] = 0;
      if (i >= 0) kept[i] += 1;
      else {
        kept.unshift(1);
        point += 1;
      }
    }
    digits = kept.join('');
    if (keep < 0) point = -maxFraction; // every digit was below the last place kept
  }

  const intDigits = point > 0 ? digits.slice(0, point).padEnd(point, '0') : '0';
  let fracDigits = point >= 0 ? digits.slice(point) : '0'.repeat(-point) + digits;
  fracDigits = fracDigits.slice(0, maxFraction).replace(/0+$/, '').padEnd(minFraction, '0');
  const grouped = intDigits.replace(/^0+(?=\d)/, '').replace(/\B(?=(\d{3})+$)/g, ',');
  const isZero = !/[1-9]/.test(intDigits + fracDigits);
  return (v < 0 && !isZero ? '-' : '') + grouped + (fracDigits ? '.' + fracDigits : '');
}

/** Exactly the currency's decimals: USD 1234.5 → "1,234.50". */
export function formatAmount(amount: MaybeNumber, currency: string): string {
  const d = currencyDecimals(currency);
  return formatDecimal(amount, d, d);
}

/**
 * Arabic form (language "ar"): the amount, a space, the symbol ("1,234.50 $").
 * English form (any other language): en-US currency format with the ISO code,
 * "-USD 1,234.50" with a no-break space.
 */
export function formatMoney(amount: MaybeNumber, currency: string, language: string): string {
  const text = formatAmount(amount, currency);
  if (language === 'ar') return `${text} ${currencySymbol(currency)}`;
  const negative = text.startsWith('-');
  return `${negative ? '-' : ''}${currency}\u00a0${negative ? text.slice(1) : text}`;
}

/** A count of records with thousands separators, in both interface languages as the lists write it: 10745 → "10,745". */
export function formatCount(count: number): string {
  return formatDecimal(count, 0, 0);
}

/** 0 to 3 decimals, no trailing zeros: 1234.5678 → "1,234.568". */
export function formatQuantity(value: MaybeNumber): string {
  return formatDecimal(value, 0, 3);
}

// ---- Dates ----------------------------------------------------------------

const englishDate = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });
const arabicDate = new Intl.DateTimeFormat('ar', {
  day: 'numeric',
  month: 'long',
  year: 'numeric',
  numberingSystem: 'latn',
  timeZone: 'UTC',
});
const englishMonth = new Intl.DateTimeFormat('en-US', { month: 'long', timeZone: 'UTC' });
const arabicMonth = new Intl.DateTimeFormat('ar', { month: 'long', numberingSystem: 'latn', timeZone: 'UTC' });

/** A YYYY-MM-DD text that names a real calendar day, as a UTC midnight; else undefined. */
function calendarDay(text: string): Date | undefined {
  const m = DATE_SHAPE.exec(text);
  if (!m) return undefined;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = utcDate(year, month, day);
  const same = date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return same ? date : undefined;
}

/**
 * "5 Mar 2025" (en-GB) or "5 مارس 2025" (ar, Latin digits) from the first ten
 * characters; "—" for nothing; any other text comes back unchanged.
 */
export function formatDate(value: string | null | undefined, language: string): string {
  if (!value) return '—';
  const date = calendarDay(value.slice(0, 10));
  if (!date) return value;
  return (language === 'ar' ? arabicDate : englishDate).format(date);
}

/** The full month name, index 0 = January; empty for an index outside 0..11. */
export function monthName(index: number, language: string): string {
  if (!Number.isInteger(index) || index < 0 || index > 11) return '';
  return (language === 'ar' ? arabicMonth : englishMonth).format(new Date(Date.UTC(2000, index, 1)));
}
