// A customer's statement of account: opened from the customers list, read
// against the operation's own figures, followed to an invoice, and printed
// through the company's design (A4 bilingual over two pages, the receipt
// roll in Arabic), the PDFs read back.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Statement } from '../ui/src/records/statements';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';
import { mupdfArabicWords, pageCount, pageSizeMm, pageText, plainText, printedPages } from './support/pdf';

const year = new Date().getFullYear();
let browser: Browser;
let app: ServedApp;
let page: Page;
let companyId: number;
let customerId: number;
const pdfFolder = mkdtempSync(join(tmpdir(), 'tallyvane-statement-'));

async function invoice(date: string, total: number): Promise<number> {
  const draft = {
    quotationNumber: '', invoiceDate: date, dueDate: '', customerId, currency: 'USD', language: 'en',
    items: [{ productId: null, description: 'Service', descriptionArabic: '', quantity: 1, unitPrice: total }],
    discount: 0, taxRate: 0, notes: '', notesArabic: '',
  };
  const id = await op<number>(page, 'createInvoice', { draft, companyId, status: 'sent' });
  return id;
}
const pay = (invoiceId: number, amount: number, paymentDate: string, method = 'cash', reference = '') =>
  op(page, 'addPayment', { invoiceId, amount, paymentDate, method, reference, notes: '' });

async function design(fields: Record<string, unknown>): Promise<void> {
  const base = await op<Record<string, unknown>>(page, 'defaultDesign');
  await op(page, 'updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...fields } } });
}

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve();
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
  companyId = (await op<Array<{ id: number }>>(page, 'listCompanies'))[0].id;
  await op(page, 'updateCompany', {
    companyId,
    fields: { companyName: 'Tigris Trading Co.', companyNameArabic: 'شركة دجلة للتجارة', defaultCurrency: 'USD' },
  });
  customerId = await op<number>(page, 'createCustomer', {
    companyId,
    customer: {
      name: 'Mesopotamia Industrial Distribution and Logistics Company', nameArabic: 'شركة بلاد الرافدين للتوزيع الصناعي',
      email: '', phone: '', address: '', addressArabic: '', taxNumber: 'TX-77', notes: '',
    },
  });
  // Owed from last year: 300 of 500.
  const old = await invoice(`${year - 1}-11-20`, 500);
  await pay(old, 200, `${year - 1}-12-01`);
  // This year: thirty invoices, each half paid by transfer on the same day.
  for (let month = 0; month < 30; month++) {
    const date = `${year}-${String((month % 12) + 1).padStart(2, '0')}-${String((month % 27) + 1).padStart(2, '0')}`;
    const id = await invoice(date, 1000 + month);
    await pay(id, 500, date, 'bankTransfer', `TR-${month}`);
  }
}, 300_000);

afterAll(async () => {
  await page?.close();
  await browser?.close();
  expect(await app?.stop()).toBe(0);
});

const statement = () =>
  op<Statement>(page, 'customerStatement', { customerId, currency: 'USD', from: `${year}-01-01`, to: `${year}-12-31` });

async function openStatement(): Promise<void> {
  await page.goto(`${app.origin}/#/customers`);
  const row = page.locator('tr', { hasText: 'Mesopotamia' });
  await row.getByRole('button', { name: 'Statement' }).click();
  await page.locator(`.statement[data-period="${year}-01-01 – ${year}-12-31 USD"]`).waitFor();
}

/** Prints the shown statement as its Print button does, to a PDF file. */
async function printStatement(name: string): Promise<string> {
  await page.evaluate(() => {
    (window as unknown as { printed: boolean }).printed = false;
    window.print = () => {
      (window as unknown as { printed: boolean }).printed = true;
    };
  });
  await page.getByRole('button', { name: 'Print / PDF' }).click();
  await page.waitForFunction(() => (window as unknown as { printed: boolean }).printed);
  const path = join(pdfFolder, `${name}.pdf`);
  await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
  return path;
}

describe('the statement of account', () => {
  test('opens from the customers list on this year, with the opening balance, the running balance and the totals', async () => {
    await openStatement();
    const expected = await statement();
    expect(expected.opening).toBe(300);
    const headlines = await page.locator('.statement .report-headline strong').allInnerTexts();
    expect(headlines).toEqual(['USD\u00a0300.00', `USD\u00a0${expected.invoiced.toLocaleString('en-US')}.00`, 'USD\u00a015,000.00', `USD\u00a0${expected.closing.toLocaleString('en-US')}.00`]);
    // The first page of the entries, in the operation's order, an invoice before the payment of its day.
    const rows = page.locator('.statement .data-table tbody tr');
    expect(await rows.count()).toBe(25);
    const first = await rows.nth(0).locator('td').allInnerTexts();
    expect(first[1]).toBe(`Invoice ${expected.entries[0].number}`);
    expect(first[4]).toBe(expected.entries[0].balance.toLocaleString('en-US', { minimumFractionDigits: 2 }));
    expect((await rows.nth(1).locator('td').allInnerTexts())[1]).toBe(`Payment ${expected.entries[1].number} · Bank Transfer · TR-0`);
  });

  test('a number opens its invoice', async () => {
    await openStatement();
    const expected = await statement();
    await page.locator('.statement .data-table tbody tr').nth(1).getByRole('link').click();
    await page.locator(`#root .invoice-paper[data-number="${expected.entries[1].number}"]`).waitFor();
    expect(page.url()).toContain(`#/invoices/${expected.entries[1].invoiceId}`);
  });

  test('last year opens on nothing owed before it and closes on what was owed at its end', async () => {
    await openStatement();
    await page.getByLabel('Period').selectOption('lastYear');
    await page.locator(`.statement[data-period="${year - 1}-01-01 – ${year - 1}-12-31 USD"]`).waitFor();
    const headlines = await page.locator('.statement .report-headline strong').allInnerTexts();
    expect(headlines).toEqual(['USD\u00a00.00', 'USD\u00a0500.00', 'USD\u00a0200.00', 'USD\u00a0300.00']);
  });

  test('reads in Arabic', async () => {
    await op(page, 'saveSetting', { field: 'language', value: 'ar' });
    try {
      await page.reload();
      await page.goto(`${app.origin}/#/customers/${customerId}/statement`);
      await page.locator('.statement').waitFor();
      await expect.poll(() => page.locator('.page-header h1').innerText()).toContain('كشف حساب');
      expect(await page.locator('.page-header h1').innerText()).toContain('شركة بلاد الرافدين للتوزيع الصناعي');
      expect(await page.locator('.statement .data-table thead').innerText()).toMatch(/مدين[\s\S]*دائن[\s\S]*الرصيد/);
    } finally {
      await op(page, 'saveSetting', { field: 'language', value: 'en' });
      await page.reload();
    }
  });

  test('an unknown customer shows that there is none', async () => {
    await page.goto(`${app.origin}/#/customers/999999/statement`);
    await page.getByText('Customer not found').waitFor();
  });
});

describe('the printed statement', () => {
  test('on A4 in both languages: the title, the customer, the table header on every page, "Page n of m" and the closing balance in words', async () => {
    await design({ paperSize: 'A4', showAmountInWords: true });
    await openStatement();
    await page.getByLabel('Print language').selectOption('bilingual');
    const expected = await statement();
    const path = await printStatement('a4-bilingual');
    expect(pageSizeMm(path)).toEqual([210, 297]);
    const pages = pageCount(path);
    expect(pages).toBeGreaterThanOrEqual(2);
    for (let n = 1; n <= pages; n++) {
      const text = pageText(path, n);
      expect(text).toContain(`Page ${n} of ${pages}`);
      for (const heading of ['Debit', 'Credit', 'Balance']) expect(text).toContain(heading);
    }
    const all = plainText(path).replace(/\u00a0/g, ' ');
    expect(all).toContain('Statement of Account');
    expect(all).toContain('Mesopotamia Industrial Distribution and Logistics Company');
    expect(all).toContain(expected.entries.at(-1)!.number);
    expect(all).toContain(`${expected.closing.toLocaleString('en-US')}.00`);
    // The closing balance in words, as the design asks.
    expect(all).toMatch(/thirty-five US\s+dollars only/);
    // MuPDF runs the title's last word into the company's name beside it; the other words stand alone.
    expect(mupdfArabicWords(path)).toEqual(expect.arrayContaining(['كشف', 'الرصيد', 'الختامي', 'مدين', 'دائن', 'الرافدين']));
  });

  test('on the receipt roll in Arabic: one page 80 mm wide with every entry', async () => {
    await design({ paperSize: 'receipt80' });
    try {
      await openStatement();
      await page.getByLabel('Print language').selectOption('ar');
      const expected = await statement();
      const path = await printStatement('receipt-ar');
      expect(pageSizeMm(path)[0]).toBe(80);
      expect(pageCount(path)).toBe(1);
      const text = plainText(path);
      for (const entry of expected.entries) expect(text).toContain(entry.number);
      expect(mupdfArabicWords(path)).toEqual(expect.arrayContaining(['كشف', 'حساب', 'الرصيد', 'الافتتاحي', 'الختامي']));
      // Nothing runs off the roll's sides.
      const widthPt = (pageSizeMm(path)[0] * 72) / 25.4;
      const [roll] = printedPages(path);
      expect(roll.words.filter((word) => word.xMin < 0 || word.xMax > widthPt).map((word) => word.text)).toEqual([]);
    } finally {
      await design({});
    }
  });
});
