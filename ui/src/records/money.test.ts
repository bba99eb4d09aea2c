import { describe, expect, test } from 'vitest';
import vectors from '../../../tests/vectors/money.json';
import {
  addDays,
  computeTotals,
  deriveStoredStatus,
  effectiveStatus,
  formatAmount,
  formatDate,
  formatDecimal,
  formatDocumentNumber,
  formatMoney,
  formatQuantity,
  lineTotal,
  monthName,
  roundMoney,
  todayDate,
  type InvoiceStatus,
} from './money';

type Case = { args: unknown[]; result?: unknown; error?: boolean; note?: string };

/** A value of the table: "NaN" and "Infinity" stand for those numbers, null for an absent value. */
const decode = (v: unknown): any =>
  v === 'NaN' ? NaN : v === 'Infinity' ? Infinity : v === '-Infinity' ? -Infinity : v;
const cases = (name: keyof typeof vectors) => (vectors[name] as Case[]).map((c) => ({ ...c, args: c.args.map(decode) }));
const label = (c: Case) => JSON.stringify(c.args) + (c.note ? ` (${c.note})` : '');

/** Same double, same sign of zero; NaN equals NaN. */
const expectSame = (actual: number, expected: unknown, c: Case) =>
  expect(Object.is(actual, decode(expected)), `${label(c)}: got ${actual}, want ${String(expected)}`).toBe(true);

describe('the shared money and date table', () => {
  test('roundMoney gives the same double as the core for every case', () => {
    for (const c of cases('roundMoney')) expectSame(roundMoney(c.args[0], c.args[1]), c.result, c);
  });

  test('lineTotal gives the same double as the core for every case', () => {
    for (const c of cases('lineTotal')) expectSame(lineTotal(c.args[0], c.args[1], c.args[2]), c.result, c);
  });

  test('computeTotals gives the same six doubles as the core for every case', () => {
    for (const c of cases('computeTotals')) {
      const lines = (c.args[0] as unknown[][]).map(([q, p]) => ({ quantity: decode(q), unitPrice: decode(p) }));
      const totals = computeTotals(lines, c.args[1], c.args[2], c.args[3], c.args[4]);
      for (const [key, want] of Object.entries(c.result as Record<string, number>))
        expectSame(totals[key as keyof typeof totals], want, { ...c, note: key });
    }
  });

  test('the stored and shown status rules agree with the core', () => {
    for (const c of cases('deriveStoredStatus'))
      expect(deriveStoredStatus(c.args[0] as InvoiceStatus, c.args[1], c.args[2]), label(c)).toBe(c.result);
    for (const c of cases('effectiveStatus'))
      expect(effectiveStatus(c.args[0] as InvoiceStatus, c.args[1], c.args[2], c.args[3]), label(c)).toBe(c.result);
  });

  test('document numbers agree with the core', () => {
    for (const c of cases('formatDocumentNumber'))
      expect(formatDocumentNumber(c.args[0], c.args[1], c.args[2]), label(c)).toBe(c.result);
  });

  test('addDays agrees with the core and refuses what is not a date', () => {
    for (const c of cases('addDays')) {
      if (c.error) expect(() => addDays(c.args[0], c.args[1]), label(c)).toThrow();
      else expect(addDays(c.args[0], c.args[1]), label(c)).toBe(c.result);
    }
  });

  test('amounts, money, quantities, dates and month names print exactly as listed', () => {
    const run: Record<string, (...a: any[]) => string> = { formatAmount, formatMoney, formatQuantity, formatDate, monthName };
    for (const [name, fn] of Object.entries(run))
      for (const c of cases(name as keyof typeof vectors)) expect(fn(...c.args), `${name} ${label(c)}`).toBe(c.result);
  });
});

describe('number output', () => {
  // The locale's own rounding of the shortest decimal form (a decimal string),
  // with halves away from zero: the hand-written formatter must agree.
  const intl = (min: number, max: number) =>
    new Intl.NumberFormat('en-US', {
      minimumFractionDigits: min,
      maximumFractionDigits: max,
      roundingMode: 'halfExpand',
      signDisplay: 'negative',
    } as unknown as Intl.NumberFormatOptions);

  test('agrees with the en-US locale data over a spread of awkward values', () => {
    const values = [
      0.5, 1.005, 2.675, 1234.5678, 999.9995, 0.0049999, 123456789.125, 1e-7, 4.35e-5, 9.995, 1e15 + 0.3, 2 ** 53,
      1.7976931348623157e308, 5e-324, 0.1 + 0.2,
    ];
    for (const v of values)
      for (const [min, max] of [[0, 0], [2, 2], [0, 3]] as const)
        for (const x of [v, -v]) {
          const shortest = String(x);
          const want = (intl(min, max).format as unknown as (s: string) => string)(shortest);
          expect(formatDecimal(x, min, max), `${shortest} ${min}..${max}`).toBe(want);
        }
  });

  test('the English money form is the en-US currency format with the code', () => {
    for (const code of ['USD', 'EUR', 'IQD', 'XYZ'])
      for (const amount of [1234.5, -1234.5, 0]) {
        const d = code === 'IQD' ? 0 : 2;
        const want = new Intl.NumberFormat('en-US', {
          style: 'currency',
          currency: code,
          currencyDisplay: 'code',
          minimumFractionDigits: d,
          maximumFractionDigits: d,
        }).format(amount);
        expect(formatMoney(amount, code, 'en')).toBe(want);
      }
  });
});

describe('dates', () => {
  test('todayDate is the local calendar date', () => {
    const now = new Date();
    const want = [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n, i) => String(n).padStart(i ? 2 : 4, '0'));
    expect(todayDate()).toBe(want.join('-'));
  });

  test('effectiveStatus compares with today when no day is given', () => {
    expect(effectiveStatus('sent', addDays(todayDate(), -1), 0.01)).toBe('overdue');
    expect(effectiveStatus('sent', todayDate(), 0.01)).toBe('sent');
  });
});
