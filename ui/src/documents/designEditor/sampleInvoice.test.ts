import { describe, expect, test } from 'vitest';
import { sampleInvoice } from './sampleInvoice';

const company = {
  invoicePrefix: 'INV-',
  proposalPrefix: 'QT-',
  invoiceNumberLength: 5,
  defaultCurrency: 'IQD',
  defaultDueDays: 0,
  defaultTaxRate: 0,
  defaultNotes: '',
  defaultNotesArabic: '',
};

describe('the sample invoice of the design preview', () => {
  test.each([
    ['IQD', [500000, 150000, 150000], { subtotal: 800000, total: 800000, paid: 300000, balance: 500000 }],
    ['USD', [400, 120, 120], { subtotal: 640, total: 640, paid: 250, balance: 390 }],
  ])('in %s it has three lines and a part payment', (currency, lineTotals, totals) => {
    const sample = sampleInvoice({ ...company, defaultCurrency: currency }, '2026-01-31');
    expect(sample.items.map((item) => item.total)).toEqual(lineTotals);
    expect(sample).toMatchObject({ ...totals, currency, status: 'partial', tax: 0 });
  });

  test('numbers, dates, tax and notes come from the company', () => {
    const sample = sampleInvoice(
      { ...company, invoiceNumberLength: 3, defaultDueDays: 14, defaultTaxRate: 10, defaultNotes: 'Cash only', defaultNotesArabic: '' },
      '2026-01-31',
    );
    expect(sample).toMatchObject({
      invoiceNumber: 'INV-001',
      quotationNumber: 'QT-001',
      invoiceDate: '2026-01-31',
      dueDate: '2026-02-14',
      taxRate: 10,
      tax: 80000,
      total: 880000,
      notes: 'Cash only',
      notesArabic: 'الدفع بتحويل بنكي خلال 30 يوماً.',
    });
  });

  test('without payment terms it is due in 30 days', () => {
    expect(sampleInvoice(company, '2026-01-31').dueDate).toBe('2026-03-02');
  });
});
