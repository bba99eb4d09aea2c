// The reports screen against the core's own figures, on a company with partial
// payments, overdue and cancelled invoices, and payments in another year.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { formatMoney, monthName } from '../ui/src/records/money';
import type { ReportFigures } from '../ui/src/records/reports';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';

// A finished year, so every due date in it has passed whatever day the tests run.
const current = new Date().getFullYear();
const year = current - 1;
let browser: Browser;
let app: ServedApp;
let page: Page;
let companyId: number;

interface Line {
  date: string;
  total: number;
  customerId: number;
  currency?: string;
  due?: string;
}

async function invoice({ date, total, customerId, currency = 'IQD', due = '' }: Line): Promise<number> {
  const draft = {
    quotationNumber: '', invoiceDate: date, dueDate: due, customerId, currency, language: 'en',
    items: [{ productId: null, description: 'Service', descriptionArabic: '', quantity: 1, unitPrice: total }],
    discount: 0, taxRate: 0, notes: '', notesArabic: '',
  };
  return op<number>(page, 'createInvoice', { draft, companyId });
}
const send = (invoiceId: number) => op(page, 'setInvoiceStatus', { invoiceId, status: 'sent' });
const pay = (invoiceId: number, amount: number, paymentDate: string) =>
  op(page, 'addPayment', { invoiceId, amount, paymentDate, method: 'cash', reference: '', notes: '' });

async function customer(name: string, nameArabic: string): Promise<number> {
  const fields = { name, nameArabic, email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' };
  return op<number>(page, 'createCustomer', { companyId, customer: fields });
}

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve();
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
  companyId = (await op<Array<{ id: number }>>(page, 'listCompanies'))[0].id;
  const rafidain = await customer('Al-Rafidain Trading Co.', 'شركة الرافدين للتجارة');
  const nahrain = await customer('Nahrain', 'النهرين');

  const overdue = await invoice({ date: `${year}-02-10`, total: 2000, customerId: rafidain, due: `${year}-03-01` });
  await send(overdue);
  await pay(overdue, 500, `${year}-02-20`);
  const paid = await invoice({ date: `${year}-03-05`, total: 3000, customerId: nahrain });
  await send(paid);
  await pay(paid, 3000, `${year}-03-06`);
  const cancelled = await invoice({ date: `${year}-03-07`, total: 700, customerId: nahrain });
  await send(cancelled);
  await pay(cancelled, 100, `${year}-03-08`);
  await op(page, 'setInvoiceStatus', { invoiceId: cancelled, status: 'cancelled' });
  await invoice({ date: `${year}-01-15`, total: 400, customerId: rafidain }); // a draft
  const lastYear = await invoice({ date: `${year - 1}-11-20`, total: 1500, customerId: rafidain });
  await send(lastYear);
  await pay(lastYear, 1500, `${year}-01-05`);
  await send(await invoice({ date: `${year}-04-01`, total: 250.5, customerId: nahrain, currency: 'USD' }));
  // A year that holds only a payment is no choice.
  const older = await invoice({ date: `${year - 3}-05-05`, total: 100, customerId: nahrain });
  await send(older);
  await pay(older, 100, `${year - 2}-02-02`);
});

afterAll(async () => {
  await page?.close();
  await browser?.close();
  expect(await app?.stop()).toBe(0);
});

const texts = (selector: string) => page.locator(selector).allInnerTexts();
const headlines = () => texts('.report-headline strong');
// By position: their accessible names follow the interface language.
const yearSelect = () => page.locator('.page-actions select').nth(0);
const currencySelect = () => page.locator('.page-actions select').nth(1);
const statusRows = () => page.locator('.report-lists .card').nth(1).locator('tbody tr');

/** Waits until the figures of the period are drawn. */
const drawn = (period: string) => page.locator(`.reports[data-period="${period}"]`).waitFor();

async function openReports(): Promise<void> {
  // Through another screen, so the reports screen starts afresh.
  await page.goto(`${app.origin}/#/about`);
  await page.goto(`${app.origin}/#/reports`);
  await expect.poll(() => yearSelect().locator('option').count()).toBeGreaterThan(1);
  await yearSelect().selectOption(String(year));
  await drawn(`${year} IQD`);
}

describe('reports screen', () => {
  test('shows the core figures of the chosen year and currency', async () => {
    await openReports();
    expect(await page.getByLabel('Year', { exact: true }).count()).toBe(1);
    expect(await page.getByLabel('Currency', { exact: true }).count()).toBe(1);
    const core = await op<ReportFigures>(page, 'computeReportFigures', { companyId, year, currency: 'IQD' });
    const money = (amount: number) => formatMoney(amount, 'IQD', 'en');
    await expect.poll(headlines).toEqual([
      money(core.totals.invoiced), money(core.totals.collected), money(core.totals.outstanding), String(core.totals.count),
    ]);
    // The rules, spelled out: the draft, the cancelled invoice and the USD one are not invoiced; last year's
    // invoice is collected this January; the cancelled invoice's payment is never collected.
    expect(core.totals).toEqual({ invoiced: 5000, collected: 5000, outstanding: 1500, count: 2 });

    const months = await page.locator('.report-months tbody tr').evaluateAll((rows) =>
      rows.map((row) => Array.from(row.querySelectorAll('td')).slice(0, 4).map((cell) => (cell as HTMLElement).innerText)),
    );
    expect(months).toEqual(
      core.months.map((month, index) => [monthName(index, 'en'), String(month.count), money(month.invoiced), money(month.collected)]),
    );
    expect(await page.locator('.report-lists .card').first().locator('tbody tr').evaluateAll((rows) =>
      rows.map((row) => (row as HTMLElement).innerText.split('\t').map((cell) => cell.trim())),
    )).toEqual(core.topCustomers.map((c) => [c.name, String(c.count), money(c.total), money(c.balance)]));
    expect(await statusRows().evaluateAll((rows) => rows.map((row) => (row as HTMLElement).innerText.split('\t').map((c) => c.trim()))))
      .toEqual([
        ['Draft', '1', money(400)],
        ['Sent', '0', money(0)],
        ['Partially Paid', '0', money(0)],
        ['Paid', '1', money(3000)],
        ['Overdue', '1', money(2000)],
        ['Cancelled', '1', money(700)],
      ]);
  });

  test('offers the current year and the years of invoices, not a year of payments alone', async () => {
    await openReports();
    await expect.poll(() => yearSelect().locator('option').allTextContents()).toEqual(
      [current, year, year - 1, year - 3].map(String),
    );
  });

  test('scales the bars to the busiest month and leaves them empty for a year of zeros', async () => {
    await openReports();
    const widths = () =>
      page.locator('.report-months tbody tr').evaluateAll((rows) =>
        rows.map((row) =>
          Array.from(row.querySelectorAll('.report-bar')).map((bar) =>
            Math.round(((bar.firstElementChild as HTMLElement).offsetWidth / (bar as HTMLElement).offsetWidth) * 100),
          ),
        ),
      );
    // March: 3000 invoiced and 3000 collected, the largest figures of the year.
    await expect.poll(async () => (await widths())[2]).toEqual([100, 100]);
    const february = (await widths())[1];
    expect(Math.abs(february[0] - 67)).toBeLessThanOrEqual(1);
    expect(Math.abs(february[1] - 17)).toBeLessThanOrEqual(1);
    await yearSelect().selectOption(String(year - 3));
    await currencySelect().selectOption('EUR');
    await drawn(`${year - 3} EUR`);
    await expect.poll(async () => (await widths()).flat().every((w) => w === 0)).toBe(true);
  });

  test('a currency without invoices shows zeros, the empty text and six zero status rows', async () => {
    await openReports();
    await currencySelect().selectOption('EUR');
    await drawn(`${year} EUR`);
    const zero = formatMoney(0, 'EUR', 'en');
    await expect.poll(headlines).toEqual([zero, zero, zero, '0']);
    await expect.poll(() => page.getByText('No invoices for this period.').count()).toBe(1);
    expect(await statusRows().evaluateAll((rows) => rows.map((row) => (row as HTMLElement).innerText.split('\t').pop()!.trim())))
      .toEqual(Array(6).fill(zero));
  });

  test('speaks Arabic with Arabic month names and customer names', async () => {
    await op(page, 'saveSetting', { field: 'language', value: 'ar' });
    try {
      await page.reload();
      await page.getByTestId('frame').waitFor();
      await openReports();
      await expect.poll(() => page.locator('h1').innerText()).toBe('التقارير');
      await expect.poll(() => page.locator('.report-months tbody tr td:first-child').allInnerTexts()).toEqual(
        Array.from({ length: 12 }, (_, index) => monthName(index, 'ar')),
      );
      expect(await page.locator('.report-lists .card').first().locator('tbody .cell-text').allInnerTexts()).toEqual([
        'النهرين', 'شركة الرافدين للتجارة',
      ]);
    } finally {
      await op(page, 'saveSetting', { field: 'language', value: 'en' });
    }
  });
});
