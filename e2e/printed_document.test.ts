// The printed document and its view, end to end: invoices made through the
// operations, shown at /invoices/:id in Chromium, and printed to PDF files
// that are checked with poppler's tools.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';
import {
  embeddedFonts,
  pageCount,
  pageSizeMm,
  plainText,
  mupdfArabicWords,
} from './support/pdf';
import { printMatrixTests, type PrintEngine } from './support/printMatrix';
import { receiptPrintTests } from './support/receiptPrints';

let browser: Browser;
let app: ServedApp;
let page: Page;
let companyId: number;
let customerId: number;
const pdfFolder = mkdtempSync(join(tmpdir(), 'tallyvane-pdf-'));

const company = {
  companyName: 'Tigris Trading Co.',
  companyNameArabic: 'شركة دجلة للتجارة',
  tagline: 'Quality supplies since 1990',
  taglineArabic: 'تجهيزات عالية الجودة',
  address: '12 River Street, Baghdad',
  addressArabic: 'شارع النهر ١٢، بغداد',
  phone: '+964 770 123 4567',
  email: 'info@tigris.example',
  website: 'www.tigris.example',
  taxNumber: 'TX-991',
};

interface Line {
  description: string;
  descriptionArabic?: string;
  quantity: number;
  unitPrice: number;
}

interface DraftOptions {
  language?: 'en' | 'ar' | 'bilingual';
  currency?: string;
  items?: Line[];
  dueDate?: string;
  invoiceDate?: string;
  taxRate?: number;
  discount?: number;
  status?: string;
}

const today = new Date().toISOString().slice(0, 10);

async function design(fields: Record<string, unknown>): Promise<void> {
  const base = await op<Record<string, unknown>>(page, 'defaultDesign');
  await op(page, 'updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...fields } } });
}

async function createInvoice(options: DraftOptions = {}): Promise<number> {
  const items = options.items ?? [
    { description: 'Office chairs', descriptionArabic: 'كراسي مكتب', quantity: 2, unitPrice: 50 },
  ];
  return op<number>(page, 'createInvoice', {
    companyId,
    status: options.status ?? 'draft',
    draft: {
      quotationNumber: '',
      invoiceDate: options.invoiceDate ?? today,
      dueDate: options.dueDate ?? '',
      customerId,
      currency: options.currency ?? 'USD',
      language: options.language ?? 'en',
      items: items.map((item, index) => ({ key: `k${index}`, productId: null, descriptionArabic: '', ...item })),
      discount: options.discount ?? 0,
      taxRate: options.taxRate ?? 0,
      notes: '',
      notesArabic: '',
    },
  });
}

/** Opens the invoice view afresh and waits for its page. */
async function view(id: number): Promise<void> {
  await page.goto(`${app.origin}/#/invoices/${id}`);
  await page.reload();
  await page.locator('.invoice-paper').waitFor();
}

const paper = () => page.locator('.invoice-paper');
const textOf = (selector: string) => page.locator(selector).first().innerText();

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve();
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
  companyId = (await op<{ activeCompanyId: number }>(page, 'loadSettings')).activeCompanyId;
  await op(page, 'updateCompany', { companyId, fields: company });
  customerId = await op<number>(page, 'createCustomer', {
    companyId,
    customer: {
      name: 'ACME',
      nameArabic: 'أكمي',
      email: 'buyer@acme.example',
      phone: '0770 555',
      address: '1 Main Road',
      addressArabic: '',
      taxNumber: '',
      notes: '',
    },
  });
}, 60_000);

afterAll(async () => {
  await browser?.close();
  await app?.stop();
  rmSync(pdfFolder, { recursive: true, force: true });
});

describe('the document page in the view', () => {
  test('a bilingual invoice reads فاتورة / TAX INVOICE with both customer names', async () => {
    await design({ title: 'TAX INVOICE' });
    await view(await createInvoice({ language: 'bilingual' }));
    expect(await paper().getAttribute('lang')).toBe('en');
    expect(await paper().getAttribute('dir')).toBe('ltr');
    expect(await textOf('.doc-title h1')).toBe('فاتورة / TAX INVOICE');
    expect(await textOf('.doc-party-name')).toBe('ACME');
    expect(await page.locator('.doc-party-name + [lang="ar"]').innerText()).toBe('أكمي');
    const header = page.locator('.doc-items thead th').nth(1).locator('.bi-line');
    expect(await header.allInnerTexts()).toEqual(['الوصف', 'Description']);
  });

  test('an Arabic invoice is right to left with Arabic amounts, and the print language is not saved', async () => {
    await design({});
    const id = await createInvoice({ language: 'ar', currency: 'IQD' });
    await view(id);
    expect(await paper().getAttribute('dir')).toBe('rtl');
    expect(await textOf('.doc-totals .grand .num')).toBe('100 د.ع');
    await page.getByLabel('Print language').selectOption('bilingual');
    await page.locator('.invoice-paper .bi-ar').first().waitFor();
    expect(await textOf('.doc-title h1')).toBe('فاتورة / Invoice');
    await page.goto(`${app.origin}/#/invoices`);
    await page.goto(`${app.origin}/#/invoices/${id}`);
    await page.locator('.invoice-paper[dir="rtl"]').waitFor();
    expect(await page.getByLabel('Print language').inputValue()).toBe('ar');
  });

  test('a receipt has no number column even with item numbers on', async () => {
    await design({ paperSize: 'receipt80', showItemNumbers: true });
    await view(await createInvoice());
    expect(await paper().getAttribute('class')).toContain('paper-receipt');
    expect(await page.locator('.doc-items .idx').count()).toBe(0);
    expect(await page.locator('.doc-items thead th').count()).toBe(4);
  });

  test('a letterhead keeps English left and Arabic right on an Arabic page, contacts in its footer', async () => {
    await design({ headerLayout: 'letterhead' });
    await view(await createInvoice({ language: 'ar' }));
    const en = await page.locator('.lh-en').boundingBox();
    const ar = await page.locator('.lh-ar').boundingBox();
    expect(en!.x).toBeLessThan(ar!.x);
    expect(await page.locator('.doc-header-letterhead .doc-company').count()).toBe(0);
    expect(await page.locator('.contact-en').innerText()).toContain('Phone: +964 770 123 4567');
    expect(await page.locator('.contact-ar').innerText()).toContain('العنوان: شارع النهر ١٢، بغداد');
    const footer = await page.locator('.doc-contact-footer').boundingBox();
    const powered = await page.locator('.doc-powered-by').boundingBox();
    expect(footer!.y).toBeLessThan(powered!.y);
  });

  test.each([
    ['a draft', { status: 'draft' }, 'Draft', 'rgb(100, 116, 139)'],
    ['a sent invoice past its due date', { status: 'sent', dueDate: '2020-01-01', invoiceDate: '2019-12-01' }, 'OVERDUE', 'rgb(185, 28, 28)'],
    ['a sent invoice not yet due', { status: 'sent', dueDate: '2999-01-01' }, null, null],
  ] as const)('a status watermark on %s', async (_, options, text, color) => {
    await design({ watermarkType: 'status', showStamp: true });
    await view(await createInvoice(options));
    const watermark = page.locator('.doc-watermark-content');
    if (text === null) {
      expect(await watermark.count()).toBe(0);
      return;
    }
    expect((await watermark.innerText()).toUpperCase()).toBe(text.toUpperCase());
    expect(await watermark.evaluate((element) => getComputedStyle(element).color)).toBe(color);
  });

  test('a text watermark in bilingual mode shows the Arabic line first', async () => {
    await design({ watermarkType: 'text', watermarkText: 'Copy', watermarkTextArabic: 'نسخة' });
    await view(await createInvoice({ language: 'bilingual' }));
    const lines = await page.locator('.doc-watermark-content > div').allInnerTexts();
    expect(lines).toEqual(['نسخة', 'COPY']);
  });

  test('an A4 page is drawn at 0.756 in a 600 px column, laid out at its own width, and not enlarged in a wide one', async () => {
    await design({});
    await view(await createInvoice());
    // Drawn width over layout width, and the layout width itself (A4 at 96 dpi).
    const scale = () =>
      page.locator('.invoice-paper').evaluate((paper) => [paper.getBoundingClientRect().width / (paper as HTMLElement).offsetWidth, (paper as HTMLElement).offsetWidth]);
    await page.addStyleTag({ content: '.scaled-paper { width: 600px !important; }' });
    await expect.poll(async () => (await scale())[0]).toBeCloseTo(0.756, 3);
    expect((await scale())[1]).toBe(794);
    // The box around the page is as tall as the page is drawn: nothing below it moves under it.
    const heights = await page.evaluate(() => [
      document.querySelector('.scaled-paper-box')!.getBoundingClientRect().height,
      document.querySelector('.invoice-paper')!.getBoundingClientRect().height,
    ]);
    expect(Math.abs(heights[0] - heights[1])).toBeLessThan(1);
    await page.addStyleTag({ content: '.scaled-paper { width: 1200px !important; }' });
    await expect.poll(async () => (await scale())[0]).toBeCloseTo(1, 3);
  });
});

describe('status actions', () => {
  test('a cancelled invoice has no Edit and restores to paid when its payments cover the total', async () => {
    await design({});
    const id = await createInvoice({ status: 'sent' });
    await op(page, 'addPayment', { invoiceId: id, amount: 100, paymentDate: today, method: 'cash', reference: '', notes: '' });
    await op(page, 'setInvoiceStatus', { invoiceId: id, status: 'cancelled' });
    await view(id);
    const actions = page.locator('.page-actions');
    expect(await actions.getByRole('button', { name: 'Edit' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Cancel Invoice' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Restore' }).click();
    await page.getByRole('button', { name: 'Cancel Invoice' }).waitFor();
    expect((await op<{ status: string }>(page, 'getInvoice', { invoiceId: id })).status).toBe('paid');
    expect(await page.getByRole('button', { name: 'Mark as Sent' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Back to Draft' }).count()).toBe(0);
    expect(await page.locator('.page-header .badge').innerText()).toBe('Paid');
  });

  test('Mark as Sent and Back to Draft follow the stored status', async () => {
    await view(await createInvoice());
    await page.getByRole('button', { name: 'Mark as Sent' }).click();
    await page.getByRole('button', { name: 'Back to Draft' }).click();
    await page.getByRole('button', { name: 'Mark as Sent' }).waitFor();
  });

  test('deleting asks first, then leaves for the invoice list', async () => {
    const id = await createInvoice();
    await view(id);
    await page.getByRole('button', { name: 'Delete Invoice' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await page.waitForURL(/#\/invoices$/);
    expect(await op(page, 'getInvoice', { invoiceId: id })).toBeNull();
  });

  test('an unknown invoice shows Invoice not found and a way back to the list', async () => {
    await page.goto(`${app.origin}/#/invoices/999999`);
    await page.getByText('Invoice not found').waitFor();
    await page.getByRole('button', { name: 'Back' }).click();
    await page.waitForURL(/#\/invoices$/);
  });
});

describe('payments panel', () => {
  const panel = () => page.locator('.payments-panel');
  const record = async (amount?: string) => {
    await panel().getByRole('button', { name: 'Record Payment' }).click();
    const dialog = page.getByRole('dialog');
    if (amount !== undefined) await dialog.getByLabel(/Amount/).fill(amount);
    return dialog;
  };

  test('recording the whole balance of a sent invoice makes it paid and removes Record Payment', async () => {
    await design({});
    await view(await createInvoice({ status: 'sent' }));
    const dialog = await record();
    expect(await dialog.getByLabel('Amount (USD)').inputValue()).toBe('100');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.locator('.page-header .badge', { hasText: 'Paid' }).waitFor();
    await expect.poll(() => panel().getByRole('button', { name: 'Record Payment' }).count()).toBe(0);
    await expect.poll(() => panel().locator('.payments-list li').count()).toBe(1);
  });

  test('recording 40 of 100 on a draft makes it partial and hides both send actions', async () => {
    await view(await createInvoice());
    const dialog = await record('40');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.locator('.page-header .badge', { hasText: 'Partially Paid' }).waitFor();
    expect(await page.getByRole('button', { name: 'Mark as Sent' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Back to Draft' }).count()).toBe(0);
    expect(await panel().locator('.payments-balance').innerText()).toContain('USD\u00a060.00');
  });

  test('150 on a balance of 100 warns, saves, and leaves a negative balance', async () => {
    const id = await createInvoice({ status: 'sent' });
    await view(id);
    const dialog = await record('150');
    await dialog.getByText('This payment is more than the balance due.').waitFor();
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.locator('.page-header .badge', { hasText: 'Paid' }).waitFor();
    const stored = await op<{ balance: number; status: string }>(page, 'getInvoice', { invoiceId: id });
    expect([stored.balance, stored.status]).toEqual([-50, 'paid']);
  });

  test('an amount of 0 is refused with its message and nothing is recorded', async () => {
    const id = await createInvoice({ status: 'sent' });
    await view(id);
    const dialog = await record('0');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.getByText('Enter an amount greater than zero').waitFor();
    expect(await op<unknown[]>(page, 'listPayments', { invoiceId: id })).toEqual([]);
  });

  test("each payment prints its receipt; a deleted payment's receipt is not found", async () => {
    const id = await createInvoice({ status: 'sent' });
    const paymentId = await op<number>(page, 'addPayment', { invoiceId: id, amount: 40, paymentDate: today, method: 'cash', reference: '', notes: '' });
    await view(id);
    await panel().getByRole('button', { name: 'Print receipt' }).click();
    await page.locator(`#root .invoice-paper[data-number="RC-${String(paymentId).padStart(6, '0')}"]`).waitFor();
    expect(page.url()).toContain(`#/invoices/${id}/payments/${paymentId}/receipt`);
    expect(await page.locator('.receipt-balance dd').innerText()).toBe('USD\u00a060.00');
    await op(page, 'deletePayment', { paymentId, invoiceId: id });
    await page.reload();
    await page.getByText('Receipt not found').waitFor();
    expect(await page.locator('.invoice-paper').count()).toBe(0);
  });

  test('deleting the only payment of a paid invoice returns it to sent', async () => {
    const id = await createInvoice({ status: 'sent' });
    await op(page, 'addPayment', { invoiceId: id, amount: 100, paymentDate: today, method: 'bankTransfer', reference: 'TR-7', notes: '' });
    await view(id);
    expect(await panel().locator('.payments-list li').innerText()).toContain('Bank Transfer · TR-7');
    await panel().getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    // The status and the payment list reload separately: wait for both.
    await page.locator('.page-header .badge', { hasText: 'Sent' }).waitFor();
    await panel().getByText('No payments recorded yet.').waitFor();
  });
});

describe('printed output', () => {
  /** Prints the shown invoice as the Print button would, but to a PDF file. */
  async function printToPdf(name: string): Promise<string> {
    await page.evaluate(() => {
      window.print = () => {};
    });
    await page.getByRole('button', { name: 'Print / PDF' }).click();
    await page.evaluate(() => document.fonts.ready);
    const path = join(pdfFolder, `${name}.pdf`);
    await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
    return path;
  }

  test('an A4 invoice prints on A4 with its fonts embedded and its Arabic in logical order', async () => {
    await design({ headerLayout: 'split' });
    await view(await createInvoice({ language: 'bilingual' }));
    const path = await printToPdf('a4');
    expect(pageSizeMm(path)).toEqual([210, 297]);
    const embedded = embeddedFonts(path);
    const names = embedded.map((row) => row[0].replace(/^[A-Z]{6}\+/, ''));
    expect(names.some((name) => name.startsWith('Inter'))).toBe(true);
    expect(names.some((name) => name.startsWith('Cairo'))).toBe(true);
    expect(embedded.every((row) => row.at(-5) === 'yes')).toBe(true);
    const text = plainText(path);
    expect(text).toMatch(/Invoice/);
    expect(text).not.toContain('\ufffd');
    // MuPDF reads the shaped Arabic back in its spelling, ligatures included.
    expect(mupdfArabicWords(path)).toEqual(expect.arrayContaining(['شركة', 'دجلة', 'للتجارة', 'كراسي', 'مكتب', 'فاتورة']));
  });

  test('a receipt prints 80 mm wide, as tall as its content', async () => {
    await design({ paperSize: 'receipt80' });
    await view(await createInvoice({ language: 'ar', currency: 'IQD' }));
    const path = await printToPdf('receipt');
    const [width, height] = pageSizeMm(path);
    const rule = await page.locator('#invoice-page-style').textContent();
    expect(width).toBe(80);
    expect(rule).toBe(`@page { size: 80mm ${height}mm; margin: 4mm; }`);
    expect(pageCount(path)).toBe(1);
    expect(plainText(path)).toContain('فاتورة');
  });

  test('printing an A4 invoice after a receipt replaces the receipt rule', async () => {
    await design({});
    await view(await createInvoice());
    await printToPdf('after-receipt');
    expect(await page.locator('style#invoice-page-style').count()).toBe(1);
    expect(await page.locator('#invoice-page-style').textContent()).toBe('@page { size: A4 portrait; margin: 12mm; }');
  });

  test('the window title is the invoice number while the print dialog is open', async () => {
    await view(await createInvoice());
    const number = (await page.locator('.page-header h1 .ltr').innerText()).trim();
    const before = await page.title();
    const during = await page.evaluate(() => {
      let seen = '';
      window.print = () => {
        seen = document.title;
      };
      (document.querySelector('.page-actions .btn-primary') as HTMLButtonElement).click();
      return seen;
    });
    expect(during).toBe(number);
    expect(await page.title()).toBe(number);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    expect(await page.title()).toBe(before);
  });
});

/** Chromium printing the page the Print button lays out, as the print dialog would. */
const chromium: PrintEngine = {
  name: 'chromium',
  op: (name, args = {}) => op(page, name, args),
  evaluate: (body) => page.evaluate(`(() => { ${body} })()`),
  async print(address, paperNumber, path) {
    await page.goto(`${app.origin}/#${address}`);
    await page.locator(`#root .invoice-paper[data-number="${paperNumber}"]`).waitFor();
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => {
      window.print = () => {};
    });
    await page.getByRole('button', { name: 'Print / PDF' }).click();
    await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
  },
};

describe('the printed matrix', () => {
  printMatrixTests(chromium);
});

describe('a payment receipt printed', () => {
  receiptPrintTests(chromium);
});
