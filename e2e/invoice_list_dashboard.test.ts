// The invoice list and the dashboard in Chromium against the served app:
// each case makes a company of its own through the operations, then reads
// what the screens show.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { op, useServedPage, type ServedApp } from './support/app';
import { activeCompany, addCustomer, addInvoice, dayFromToday, openFresh } from './support/company';

const served = useServedPage();
let app: ServedApp;
let page: Page;
beforeAll(() => {
  ({ app, page } = served);
});

const rows = () => page.locator('.list-card tbody tr');
/** Each shown row as its number, customer and status badge. */
const shownRows = () =>
  rows().evaluateAll((trs) =>
    trs.map((tr) => {
      const cells = tr.querySelectorAll('td');
      return [cells[0].textContent, cells[1].textContent, tr.querySelector('.badge')?.textContent].join(' | ');
    }),
  );
const statusFilter = () => page.getByLabel('Status');
const search = () => page.getByPlaceholder('Search by number or customer…');

/** Waits until the list shows exactly `expected` (number | customer | status per row). */
async function expectRows(expected: string[]): Promise<void> {
  await expect.poll(shownRows).toEqual(expected);
}

describe('invoice list', () => {
  test('overdue is derived: its own filter and badge, never for drafts, gone once paid', async () => {
    const { id: company, prefix } = await activeCompany(page, 'Overdue Co');
    const customerId = await addCustomer(page, company, 'Basra Supplies', 'مؤسسة البصرة');
    const yesterday = dayFromToday(-1);
    const common = { customerId, date: dayFromToday(-30), until: yesterday };
    await addInvoice(page, company, { ...common, status: 'draft' });
    await addInvoice(page, company, { ...common, status: 'sent' });
    const partLate = await addInvoice(page, company, { ...common, status: 'sent' });
    await op(page, 'addPayment', { invoiceId: partLate, amount: 10, paymentDate: yesterday, method: 'cash', reference: '', notes: '' });
    await addInvoice(page, company, { customerId, status: 'sent', until: dayFromToday(0) });
    await addInvoice(page, company, { customerId, status: 'sent' });

    await openFresh(page, app.origin, '/invoices');
    const [draft, sent, part, dueToday, noDue] = [1, 2, 3, 4, 5].map((n) => `${prefix}0000${n}`);
    await expectRows([
      `${noDue} | Basra Supplies | Sent`,
      `${dueToday} | Basra Supplies | Sent`,
      `${part} | Basra Supplies | Overdue`,
      `${sent} | Basra Supplies | Overdue`,
      `${draft} | Basra Supplies | Draft`,
    ]);
    expect(await rows().first().locator('td').nth(3).innerText()).toBe('—');

    expect(await statusFilter().locator('option').allTextContents()).toEqual([
      'All statuses', 'Draft', 'Sent', 'Partially Paid', 'Paid', 'Overdue', 'Cancelled',
    ]);
    await statusFilter().selectOption('overdue');
    await expectRows([`${part} | Basra Supplies | Overdue`, `${sent} | Basra Supplies | Overdue`]);
    await statusFilter().selectOption('sent');
    await expectRows([`${noDue} | Basra Supplies | Sent`, `${dueToday} | Basra Supplies | Sent`]);
    await statusFilter().selectOption('partial');
    await page.getByText('No results found').waitFor();

    // Paid in full, the late part-paid invoice is simply paid.
    await op(page, 'addPayment', { invoiceId: partLate, amount: 90, paymentDate: yesterday, method: 'cash', reference: '', notes: '' });
    await openFresh(page, app.origin, '/invoices');
    await statusFilter().selectOption('paid');
    await expectRows([`${part} | Basra Supplies | Paid`]);

    // The Arabic interface names the customer in Arabic.
    await page.getByRole('button', { name: 'عربي' }).click();
    await expectRows([`${part} | مؤسسة البصرة | مدفوعة`]);
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    await page.getByRole('heading', { name: 'Invoices' }).waitFor();
  });

  test('search by customer in either script and by quotation number, trimmed and in any case', async () => {
    const { id: company, prefix } = await activeCompany(page, 'Search Co');
    const acme = await addCustomer(page, company, 'Acme Trading', 'أكمي للتجارة');
    const nile = await addCustomer(page, company, 'Nile Foods', 'أغذية النيل');
    await addInvoice(page, company, { customerId: acme });
    await addInvoice(page, company, { customerId: nile, quotationNumber: 'QT-00001' });
    await addInvoice(page, company, { customerId: nile, quotationNumber: 'QT-00017' });
    await openFresh(page, app.origin, '/invoices');

    const cases: Array<[string, string[]]> = [
      ['  ACME ', [`${prefix}00001 | Acme Trading | Draft`]],
      ['أغذية', [`${prefix}00003 | Nile Foods | Draft`, `${prefix}00002 | Nile Foods | Draft`]],
      ['qt-00001', [`${prefix}00002 | Nile Foods | Draft`]],
    ];
    for (const [query, expected] of cases) {
      await search().fill(query);
      await expectRows(expected);
    }
    await search().fill('nobody');
    await page.getByText('No results found').waitFor();
    expect(await page.getByText('No invoices yet').count()).toBe(0);
  });

  test('a change of filter returns to page 1, the page size is remembered, and a row opens its invoice', async () => {
    const { id: company } = await activeCompany(page, 'Paging Co');
    const customerId = await addCustomer(page, company, 'Many Orders');
    for (let i = 0; i < 24; i++) await addInvoice(page, company, { customerId, status: i % 2 ? 'sent' : 'draft' });
    await openFresh(page, app.origin, '/invoices');
    await page.locator('.pagination-size select').selectOption('10');
    await page.getByRole('button', { name: 'Page 3' }).click();
    await page.getByText('Showing 21–24 of 24').waitFor();
    expect(new URL(page.url()).hash).toBe('#/invoices?page=3');

    await statusFilter().selectOption('sent');
    await page.getByText('Showing 1–10 of 12').waitFor();
    expect(new URL(page.url()).hash).toBe('#/invoices');

    await page.getByRole('button', { name: 'Page 2' }).click();
    await page.getByText('Showing 11–12 of 12').waitFor();
    await search().fill('many');
    await page.getByText('Showing 1–10 of 12').waitFor();

    // The size chosen for this list outlives the visit.
    await openFresh(page, app.origin, '/invoices');
    await page.getByText('Showing 1–10 of 24').waitFor();
    const number = await rows().first().locator('td').first().innerText();
    await rows().first().click();
    await page.locator('.page-header h1', { hasText: number }).waitFor();
    expect(new URL(page.url()).hash).toMatch(/^#\/invoices\/\d+$/);
  });

  test('no invoices at all shows the empty state, whose action opens a new invoice', async () => {
    await activeCompany(page, 'Empty Co');
    await openFresh(page, app.origin, '/invoices');
    await page.getByText('Create your first invoice to get started.').waitFor();
    await page.locator('.empty-state').getByRole('button', { name: 'Create Invoice' }).click();
    await page.waitForURL(/#\/invoices\/new$/);
  });

  test('the delete button of a row asks first and the list reads again', async () => {
    const { id: company } = await activeCompany(page, 'Delete Co');
    const customerId = await addCustomer(page, company, 'Short Lived');
    await addInvoice(page, company, { customerId });
    await addInvoice(page, company, { customerId, status: 'cancelled' });
    await openFresh(page, app.origin, '/invoices');
    await expect.poll(() => rows().count()).toBe(2);
    // A cancelled invoice is restored on its view before it is edited.
    expect(await rows().nth(0).getByRole('button', { name: 'Edit' }).count()).toBe(0);
    expect(await rows().nth(1).getByRole('button', { name: 'Edit' }).count()).toBe(1);
    await rows().nth(0).getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await expect.poll(() => rows().count()).toBe(1);
    expect((await op<unknown[]>(page, 'listInvoices', { companyId: company })).length).toBe(1);
  });
});

describe('dashboard', () => {
  const card = (label: string) => page.locator('.figure-card', { hasText: label });
  const lines = async (label: string) =>
    (await card(label).locator('.figure-value, .figure-more').allInnerTexts()).map((text) => text.replace(/\u00a0/g, ' '));

  test('only drafts: zero in the default currency, the setup notice, and the drafts among the recent', async () => {
    const { id: company } = await activeCompany(page, '', '', { defaultCurrency: 'EUR' });
    const customerId = await addCustomer(page, company, 'Draft Buyer');
    await addInvoice(page, company, { customerId, currency: 'USD', until: dayFromToday(-5) });
    await openFresh(page, app.origin, '/');
    await page.locator('.recent-invoices tbody tr').first().waitFor();
    expect(await lines('Total Invoiced')).toEqual(['EUR 0.00']);
    expect(await lines('Collected')).toEqual(['EUR 0.00']);
    expect(await lines('Outstanding')).toEqual(['EUR 0.00']);
    expect(await lines('Overdue Invoices')).toEqual(['0']);
    expect(await card('Total Invoiced').locator('.figure-sub').innerText()).toBe('0 invoices');
    expect(await page.locator('.recent-invoices tbody tr .badge').allInnerTexts()).toEqual(['Draft']);

    await page.getByRole('button', { name: 'Open Settings' }).click();
    await page.waitForURL(/#\/settings$/);
    await op(page, 'updateCompany', { companyId: company, fields: { companyNameArabic: 'شركة' } });
    await openFresh(page, app.origin, '/');
    await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
    await page.locator('.recent-invoices tbody tr').first().waitFor();
    expect(await page.getByText('Add your company details in Settings').count()).toBe(0);
  });

  test('sums per currency in first-occurrence order, the overdue count, and the eight newest', async () => {
    const { id: company } = await activeCompany(page, 'Figures Co');
    const customerId = await addCustomer(page, company, 'Steady Buyer');
    const pay = (invoiceId: number, amount: number) =>
      op(page, 'addPayment', { invoiceId, amount, paymentDate: dayFromToday(-1), method: 'cash', reference: '', notes: '' });
    const invoice = (date: number, currency: string, price: number, status = 'sent', until = '') =>
      addInvoice(page, company, { customerId, currency, date: dayFromToday(date), until, status, items: [{ description: 'Work', quantity: 1, unitPrice: price }] });

    await invoice(-9, 'IQD', 250_000);
    const late = await invoice(-8, 'USD', 0.1, 'sent', dayFromToday(-1));
    await invoice(-7, 'USD', 0.2);
    const overpaid = await invoice(-6, 'IQD', 1000);
    await pay(overpaid, 1050);
    const cancelled = await invoice(-5, 'EUR', 70);
    await pay(cancelled, 70);
    await op(page, 'setInvoiceStatus', { invoiceId: cancelled, status: 'cancelled' });
    await invoice(-4, 'IQD', 500, 'sent', dayFromToday(0));
    await invoice(-3, 'EUR', 1, 'draft');
    await invoice(-2, 'IQD', 50);
    const newest = await invoice(-1, 'USD', 10);
    await pay(newest, 4);

    await openFresh(page, app.origin, '/');
    await expect.poll(() => lines('Total Invoiced')).toEqual(['USD 10.30', 'IQD 251,550']);
    expect(await lines('Collected')).toEqual(['USD 4.00', 'IQD 1,050']);
    // The overpaid invoice's negative balance adds nothing.
    expect(await lines('Outstanding')).toEqual(['USD 6.30', 'IQD 250,550']);
    expect(await lines('Overdue Invoices')).toEqual(['1']);
    expect(await card('Total Invoiced').locator('.figure-sub').innerText()).toBe('7 invoices');
    expect(await card('Total Invoiced').locator('.figure-more').evaluate((e) => getComputedStyle(e).fontSize)).toBe('16px');

    const recent = page.locator('.recent-invoices tbody tr');
    expect(await recent.count()).toBe(8);
    expect(await recent.locator('.badge').allInnerTexts()).toEqual([
      'Partially Paid', 'Sent', 'Draft', 'Sent', 'Cancelled', 'Paid', 'Sent', 'Overdue',
    ]);
    await recent.last().click();
    await page.waitForURL(new RegExp(`#/invoices/${late}$`));

    await openFresh(page, app.origin, '/');
    await page.getByRole('button', { name: 'View all' }).click();
    await page.waitForURL(/#\/invoices$/);
    await expect.poll(() => rows().count()).toBe(9);
  });

  test('a company without invoices shows the dashboard empty state', async () => {
    await activeCompany(page, 'Quiet Co');
    await openFresh(page, app.origin, '/');
    await page.getByText('Create your first invoice to see your numbers here.').waitFor();
    expect(await page.getByText('Add your company details in Settings').count()).toBe(0);
  });
});
