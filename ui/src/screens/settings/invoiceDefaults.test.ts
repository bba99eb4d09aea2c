import { describe, expect, it } from 'vitest';
import { correctInvoiceDefaults, type InvoiceDefaults } from './invoiceDefaults';

const typed: InvoiceDefaults = {
  invoicePrefix: ' INV- ',
  invoiceNumberLength: 5,
  nextInvoiceNumber: 7,
  defaultCurrency: 'USD',
  defaultInvoiceLanguage: 'bilingual',
  defaultTaxRate: 15.5,
  defaultDueDays: 30,
  defaultNotes: '  thanks ',
  defaultNotesArabic: 'شكراً',
  proposalPrefix: 'QT-',
  nextProposalNumber: 3,
  defaultValidityDays: 14,
};

describe('invoice defaults before saving', () => {
  it.each([
    ['number length 20 becomes 12', { invoiceNumberLength: 20 }, { invoiceNumberLength: 12 }],
    ['number length 0 becomes 1', { invoiceNumberLength: 0 }, { invoiceNumberLength: 1 }],
    ['number length 4.9 is cut to 4', { invoiceNumberLength: 4.9 }, { invoiceNumberLength: 4 }],
    ['an unreadable number length becomes 1', { invoiceNumberLength: Number.NaN }, { invoiceNumberLength: 1 }],
    ['next numbers 0 become 1', { nextInvoiceNumber: 0, nextProposalNumber: 0 }, { nextInvoiceNumber: 1, nextProposalNumber: 1 }],
    ['next numbers are cut to whole numbers', { nextInvoiceNumber: 12.7, nextProposalNumber: 0.5 }, { nextInvoiceNumber: 12, nextProposalNumber: 1 }],
    ['a next number past exact integers is held at the largest exact one', { nextInvoiceNumber: 1e25 }, { nextInvoiceNumber: Number.MAX_SAFE_INTEGER }],
    ['day counts are cut and never negative', { defaultDueDays: 10.9, defaultValidityDays: -3 }, { defaultDueDays: 10, defaultValidityDays: 0 }],
  ])('%s', (_, change, expected) => {
    expect(correctInvoiceDefaults({ ...typed, ...change })).toEqual({ ...typed, ...expected });
  });

  it('keeps texts untrimmed and the tax rate as typed', () => {
    expect(correctInvoiceDefaults(typed)).toEqual(typed);
  });
});
