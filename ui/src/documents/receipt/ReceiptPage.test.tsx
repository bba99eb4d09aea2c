// @vitest-environment jsdom
import { render } from 'preact';
import { afterEach, describe, expect, test } from 'vitest';
import { DEFAULT_DESIGN, type InvoiceDesign } from '../../records/design';
import type { PageCompany } from '../DocumentPage';
import type { DocumentLanguage } from '../textForms';
import { ReceiptPage, type ReceiptDocument } from './ReceiptPage';

const company = { companyName: 'Tigris Trading', companyNameArabic: 'دجلة للتجارة' } as PageCompany;

const receipt: ReceiptDocument = {
  number: 'RC-000012',
  payment: {
    id: 12,
    invoiceId: 4,
    amount: 150_000,
    paymentDate: '2025-03-05',
    method: 'cheque',
    reference: 'CHQ-778',
    notes: 'Second instalment',
    createdAt: '',
  },
  invoiceNumber: 'INV-00042',
  currency: 'IQD',
  customer: { name: 'ACME', nameArabic: 'أكمي' },
  balanceAfter: 100_000,
};

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const host of hosts.splice(0)) render(null, host);
});

function paper(language: DocumentLanguage, design: Partial<InvoiceDesign> = {}): HTMLElement {
  const host = document.createElement('div');
  hosts.push(host);
  render(<ReceiptPage receipt={receipt} settings={company} design={{ ...DEFAULT_DESIGN, ...design }} language={language} />, host);
  return host.querySelector<HTMLElement>('article.invoice-paper')!;
}

const rows = (page: HTMLElement) =>
  [...page.querySelectorAll('.receipt-row')].map((row) => [row.querySelector('dt')!.textContent, row.querySelector('dd')!.textContent]);

describe('the receipt page', () => {
  test('an English receipt states who paid what, how, for which invoice and what is left', () => {
    const page = paper('en');
    expect(page.querySelector('.doc-title h1')?.textContent).toBe('Payment Receipt');
    expect(page.querySelector('.doc-meta')?.textContent).toBe('Receipt No.RC-000012Date5 Mar 2025');
    expect(page.querySelector('.receipt-amount-figure')?.textContent).toBe('IQD\u00a0150,000');
    expect(page.querySelector('.doc-amount-words')?.textContent).toBe('One hundred fifty thousand Iraqi dinars only');
    expect(rows(page)).toEqual([
      ['Received from', 'ACME'],
      ['Payment method', 'Cheque'],
      ['Reference', 'CHQ-778'],
      ['For invoice', 'INV-00042'],
      ['Balance remaining', 'IQD\u00a0100,000'],
    ]);
    expect(page.querySelector('.receipt-notes p')?.textContent).toBe('Second instalment');
    expect(page.dataset.number).toBe('RC-000012');
  });

  test('an Arabic receipt is right to left with Arabic captions, amounts and words', () => {
    const page = paper('ar');
    expect(page.getAttribute('dir')).toBe('rtl');
    expect(page.querySelector('.doc-title h1')?.textContent).toBe('سند قبض');
    expect(page.querySelector('.receipt-amount-figure')?.textContent).toBe('150,000 د.ع');
    expect(page.querySelector('.doc-amount-words')?.textContent).toBe('فقط مئة وخمسون ألف دينار عراقي لا غير');
    expect(rows(page)).toEqual([
      ['استلمنا من', 'أكمي'],
      ['طريقة الدفع', 'صك'],
      ['المرجع', 'CHQ-778'],
      ['وذلك عن الفاتورة', 'INV-00042'],
      ['المتبقي بعد هذه الدفعة', '100,000 د.ع'],
    ]);
  });

  test('a bilingual receipt gives both captions, both names and both lines of words', () => {
    const page = paper('bilingual');
    expect(page.querySelector('.doc-title h1')?.textContent).toBe('سند قبض / Payment Receipt');
    expect(rows(page)[0]).toEqual(['استلمنا من / Received from', 'ACMEأكمي']);
    expect([...page.querySelectorAll('.doc-amount-words > *')].map((line) => line.textContent)).toEqual([
      'فقط مئة وخمسون ألف دينار عراقي لا غير',
      'One hundred fifty thousand Iraqi dinars only',
    ]);
  });

  test('the design gives the paper, the header and the sign-off', () => {
    const page = paper('en', { paperSize: 'receipt80', headerLayout: 'letterhead', showSignature: true });
    expect(page.classList.contains('paper-receipt')).toBe(true);
    expect(page.querySelector('.doc-letterhead')).not.toBeNull();
    expect(page.querySelector('.doc-signoff .doc-signature')).not.toBeNull();
    expect(paper('en').querySelector('.doc-signoff')).toBeNull();
  });
});
