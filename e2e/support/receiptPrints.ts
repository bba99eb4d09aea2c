// A payment's receipt printed by an engine: a partial payment of a bilingual
// invoice, on A5 and on the 80 mm roll, read back from the PDF for what the
// customer checks on it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { arabicWordsOf, hasArabicWord, pageCount, pageSizeMm, pageText, printedPages, splitTokens } from './pdf';
import type { PrintEngine } from './printMatrix';

const words = {
  en: 'One hundred fifty thousand Iraqi dinars only',
  ar: 'فقط مئة وخمسون ألف دينار عراقي لا غير',
};

export function receiptPrintTests(engine: PrintEngine): void {
  let folder: string;
  let companyId: number;
  let customerId: number;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), 'tallyvane-receipt-'));
    ({ activeCompanyId: companyId } = await engine.op<{ activeCompanyId: number }>('loadSettings'));
    customerId = await engine.op<number>('createCustomer', {
      companyId,
      customer: {
        name: 'Mesopotamia Industrial Distribution and Logistics Company',
        nameArabic: 'شركة بلاد الرافدين للتوزيع الصناعي والخدمات اللوجستية',
        email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '',
      },
    });
  });

  /** A sent IQD invoice of 250,000 with one payment of 150,000 against it. */
  async function partiallyPaid(): Promise<{ invoiceId: number; invoiceNumber: string; paymentId: number; receiptNumber: string }> {
    const invoiceId = await engine.op<number>('createInvoice', {
      companyId,
      status: 'sent',
      draft: {
        quotationNumber: '',
        invoiceDate: '2026-03-01',
        dueDate: '',
        customerId,
        currency: 'IQD',
        language: 'bilingual',
        items: [{ key: 'k0', productId: null, description: 'Cement, 50 bags', descriptionArabic: 'إسمنت، ٥٠ كيساً', quantity: 50, unitPrice: 5000 }],
        discount: 0,
        taxRate: 0,
        notes: '',
        notesArabic: '',
      },
    });
    const { invoiceNumber } = await engine.op<{ invoiceNumber: string }>('getInvoice', { invoiceId });
    const paymentId = await engine.op<number>('addPayment', {
      invoiceId,
      amount: 150_000,
      paymentDate: '2026-03-05',
      method: 'cheque',
      reference: 'CHQ-778',
      notes: '',
    });
    return { invoiceId, invoiceNumber, paymentId, receiptNumber: `RC-${String(paymentId).padStart(6, '0')}` };
  }
  afterAll(() => {
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  describe.each([
    { paper: 'A5', size: [148, 210] },
    { paper: 'receipt80', size: [80] },
  ])('a partial payment\'s receipt on $paper', ({ paper, size }) => {
    let path: string;
    let printed: Awaited<ReturnType<typeof partiallyPaid>>;
    beforeAll(async () => {
      const base = await engine.op<Record<string, unknown>>('defaultDesign');
      await engine.op('updateCompany', { companyId, fields: { invoiceDesign: { ...base, paperSize: paper, showSignature: true } } });
      // A receipt of its own: the view reads its company's design as it opens.
      printed = await partiallyPaid();
      path = join(folder, `receipt-${paper}.pdf`);
      await engine.print(`/invoices/${printed.invoiceId}/payments/${printed.paymentId}/receipt`, printed.receiptNumber, path);
    }, 120_000);

    test('is one page of its paper', () => {
      expect(pageCount(path)).toBe(1);
      expect(pageSizeMm(path).slice(0, size.length)).toEqual(size);
    });

    test('states its number, the amount in figures and words, the invoice and the balance left', () => {
      // 250,000 owed, 150,000 received: 100,000 left.
      expect(splitTokens(path, [printed.receiptNumber, '150,000', printed.invoiceNumber, '100,000', 'CHQ-778'])).toEqual([]);
      const text = pageText(path, 1).replace(/\s+/g, ' ');
      expect(text).toContain(words.en);
      expect(text).toContain('Payment Receipt');
      // Read by their letters; لا is one ligature glyph whose letters some PDF writers leave out.
      const page = printedPages(path)[0];
      const missing = arabicWordsOf(`سند قبض ${words.ar}`).filter((word) => word !== 'لا' && !hasArabicWord(page, word));
      expect(missing).toEqual([]);
    });
  });
}
