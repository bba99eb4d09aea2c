import { describe, expect, test } from 'vitest';
import type { DraftItem, InvoiceDraft } from '../../records/invoices';
import type { Product } from '../../records/products';
import { addProductLine, checkDraft, draftSignature, importLines, newDraft, newLine, removeLine, typedNumber, type ImportedItem } from './draft';

const defaults = {
  defaultCurrency: 'USD',
  defaultInvoiceLanguage: 'bilingual' as const,
  defaultTaxRate: 15,
  defaultDueDays: 30,
  defaultValidityDays: 0,
  defaultNotes: 'Thanks',
  defaultNotesArabic: 'شكرا',
};
const texts = { noCustomer: 'no customer', noItems: 'no items', required: 'required' };
const product: Product = { id: 7, name: 'Desk', nameArabic: 'مكتب', description: '', unit: '', unitPrice: 250, createdAt: '' };
const content = (lines: DraftItem[]) => lines.map(({ key: _key, ...rest }) => rest);

describe('a new document', () => {
  test('takes the company defaults, with the due date only when the company gives days', () => {
    const invoice = newDraft('invoice', defaults, '2025-01-31');
    expect(invoice).toMatchObject({
      invoiceDate: '2025-01-31',
      dueDate: '2025-03-02',
      customerId: null,
      currency: 'USD',
      language: 'bilingual',
      discount: 0,
      taxRate: 15,
      notes: 'Thanks',
      notesArabic: 'شكرا',
      quotationNumber: '',
    });
    expect(content(invoice.items)).toEqual([{ productId: null, description: '', descriptionArabic: '', quantity: 1, unitPrice: 0 }]);
    expect(newDraft('proposal', defaults, '2025-01-31').dueDate).toBe('');
  });

  test('lines made in the same millisecond still have different keys', () => {
    const keys = new Set(Array.from({ length: 50 }, () => newLine().key));
    expect(keys.size).toBe(50);
    expect([...keys][0]).toMatch(/^item-\d+-\d+$/);
  });
});

describe('line operations', () => {
  test('a product replaces the single untouched line, then appends', () => {
    const first = addProductLine([newLine()], product);
    expect(content(first)).toEqual([{ productId: 7, description: 'Desk', descriptionArabic: 'مكتب', quantity: 1, unitPrice: 250 }]);
    expect(addProductLine(first, product)).toHaveLength(2);
  });

  test.each([
    ['a line with a space typed', { description: ' ' }],
    ['a line with a price', { unitPrice: 5 }],
  ])('a product appends after %s', (_name, values) => {
    expect(addProductLine([newLine(values)], product)).toHaveLength(2);
  });

  test('removing the only line leaves one new line', () => {
    const only = newLine({ description: 'x' });
    const left = removeLine([only], only.key);
    expect(left).toHaveLength(1);
    expect(left[0].key).not.toBe(only.key);
    expect(left[0].description).toBe('');
  });

  const imported: ImportedItem[] = [{ description: 'Chair', descriptionArabic: 'كرسي', quantity: 2, unitPrice: 40, productId: null }];
  test.each([
    { replace: false, expected: ['Real', 'Chair'] },
    { replace: true, expected: ['Chair'] },
  ])('an import with replace=$replace keeps $expected', ({ replace, expected }) => {
    const lines = [newLine(), newLine({ description: 'Real' }), newLine({ quantity: 3 })];
    expect(importLines(lines, imported, replace).map((line) => line.description)).toEqual(expected);
  });

  test('an empty import into nothing real leaves one new line', () => {
    expect(importLines([newLine()], [], false)).toHaveLength(1);
    expect(importLines([newLine({ description: 'x' })], [], true)).toHaveLength(1);
  });
});

describe('saving', () => {
  const draft = (changes: Partial<InvoiceDraft> = {}): InvoiceDraft => ({ ...newDraft('invoice', defaults, '2025-01-01'), customerId: 3, ...changes });

  test('every field error shows at once', () => {
    const { errors, document } = checkDraft(draft({ customerId: null, items: [newLine({ unitPrice: 9 })] }), '  ', texts);
    expect(errors).toEqual({ customer: 'no customer', items: 'no items', number: 'required' });
    expect(document).toBeNull();
  });

  test('keeps described lines only; an Arabic-only line lends its text to the English description', () => {
    const items = [newLine({ description: '  Desk ' }), newLine({ unitPrice: 100 }), newLine({ descriptionArabic: ' مكتب ' })];
    const { errors, document } = checkDraft(draft({ items }), 'INV-1', texts);
    expect(errors).toEqual({});
    expect(document!.items.map((line) => [line.description, line.descriptionArabic])).toEqual([
      ['Desk', ''],
      ['مكتب', ' مكتب '],
    ]);
  });

  test.each([
    { typed: ' INV-9 ', reference: 'INV-9', expected: undefined },
    { typed: 'INV-10', reference: 'INV-9', expected: 'INV-10' },
    { typed: 'inv-9', reference: 'INV-9', expected: 'inv-9' },
    { typed: 'INV-9', reference: '', expected: 'INV-9' },
  ])('typed $typed against $reference is passed as $expected', ({ typed, reference, expected }) => {
    expect(typedNumber(typed, reference)).toBe(expected);
  });

  test('the signature ignores line keys and sees any content change', () => {
    const base = draft();
    const fresh = { ...base, items: base.items.map((line) => ({ ...line, key: 'other' })) };
    expect(draftSignature(fresh)).toBe(draftSignature(base));
    expect(draftSignature({ ...base, notes: 'x' })).not.toBe(draftSignature(base));
  });
});
