// Every screen, in English and Arabic, checked by axe: no violation a user of
// assistive technology would be stopped by (impact serious or critical).
import AxeBuilder from '@axe-core/playwright';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import ar from '../ui/src/i18n/ar.json';
import en from '../ui/src/i18n/en.json';
import { launchBrowser, op, serve, type ServedApp } from './support/app';

let browser: Browser;
let app: ServedApp;
let page: Page;
const ids = { invoice: 0, proposal: 0 };

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve();
  // axe opens pages of its own in the page's context, which must be one we made.
  page = await (await browser.newContext()).newPage();
  page.setDefaultTimeout(90_000);
  await page.goto(app.url);
  await page.getByTestId('frame').waitFor();
  const companyId = (await op<Array<{ id: number }>>(page, 'listCompanies'))[0].id;
  const customer = { name: 'Al-Rafidain Trading Co.', nameArabic: 'شركة الرافدين للتجارة', email: 'orders@rafidain.example', phone: '+964 770 123 4567', address: '', addressArabic: '', taxNumber: '', notes: '' };
  const customerId = await op<number>(page, 'createCustomer', { companyId, customer });
  await op(page, 'createProduct', { companyId, product: { name: 'Cable', nameArabic: 'كابل', description: '', unit: 'm', unitPrice: 15 } });
  const draft = {
    quotationNumber: '', invoiceDate: '2026-01-10', dueDate: '2026-02-10', customerId, currency: 'IQD', language: 'bilingual',
    items: [{ productId: null, description: 'Installation', descriptionArabic: 'تركيب', quantity: 2, unitPrice: 25000 }],
    discount: 0, taxRate: 0, notes: '', notesArabic: '',
  };
  ids.invoice = await op<number>(page, 'createInvoice', { draft, companyId });
  ids.proposal = await op<number>(page, 'createProposal', { draft, companyId });
});

afterAll(async () => {
  await page?.close();
  await browser?.close();
  expect(await app?.stop()).toBe(0);
});

// `:invoice` and `:proposal` stand for the stored documents of the fixture.
const screens = [
  '/',
  '/invoices',
  '/invoices/new',
  '/invoices/:invoice',
  '/invoices/:invoice/edit',
  '/proposals',
  '/proposals/new',
  '/proposals/:proposal',
  '/customers',
  '/products',
  '/reports',
  ...['companies', 'company', 'invoice', 'design', 'language', 'backup'].map((tab) => `/settings?tab=${tab}`),
  '/about',
];

/** The serious and critical violations on the drawn screen, one line each. */
async function violations(): Promise<string[]> {
  const result = await new AxeBuilder({ page }).analyze();
  return result.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .flatMap((v) => v.nodes.map((node) => `${v.id} (${v.impact}): ${node.target.join(' ')} — ${node.failureSummary?.split('\n')[1]?.trim()}`));
}

async function show(path: string, loading: string): Promise<void> {
  await page.goto(`${app.origin}/#/about`);
  await page.goto(`${app.origin}/#${path}`);
  await page.locator('.page h1').first().waitFor();
  await expect.poll(() => page.locator('main').innerText()).not.toContain(loading);
}

describe.each([
  ['en', en.common.messages.loading],
  ['ar', ar.common.messages.loading],
])('in %s', (language, loading) => {
  beforeAll(async () => {
    await op(page, 'saveSetting', { field: 'language', value: language });
    await page.reload();
    await page.getByTestId('frame').waitFor();
  });

  test.each(screens)('%s passes the accessibility check', async (route) => {
    await show(route.replace(':invoice', String(ids.invoice)).replace(':proposal', String(ids.proposal)), loading);
    expect(await violations()).toEqual([]);
  });

  test('the customer dialog passes it too', async () => {
    await show('/customers', loading);
    await page.locator('.page-actions .btn-primary').first().click();
    await page.getByRole('dialog').waitFor();
    expect(await violations()).toEqual([]);
  });

  test('the import preview passes it too, its quoted description in its own order', async () => {
    await show('/invoices/new', loading);
    const chooser = page.waitForEvent('filechooser');
    await page.locator('.line-items-footer .btn', { hasText: language === 'en' ? en.invoice.import.button : ar.invoice.import.button }).click();
    const csv = 'Description,Qty,Price\n"Box; large ""XL""",2,1.5\n' + Array.from({ length: 30 }, (_, i) => `Item ${i},1,2`).join('\n');
    await (await chooser).setFiles({ name: 'items.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
    const dialog = page.getByRole('dialog');
    await dialog.locator('.import-table').waitFor();
    // Set apart in its own direction, the quotes stay around XL in the Arabic interface.
    expect(await dialog.locator('.cell-text', { hasText: 'Box; large "XL"' }).evaluate((text) => getComputedStyle(text).direction)).toBe('ltr');
    expect(await violations()).toEqual([]);
    await dialog.getByRole('button', { name: language === 'en' ? en.common.actions.cancel : ar.common.actions.cancel }).click();
  });

  test('the payment dialog passes it too', async () => {
    await show(`/invoices/${ids.invoice}`, loading);
    await page.locator('.payments-panel button', { hasText: language === 'en' ? en.invoice.recordPayment : ar.invoice.recordPayment }).click();
    await page.getByRole('dialog').waitFor();
    expect(await violations()).toEqual([]);
    await page.keyboard.press('Escape');
  });

  test('the open company switcher passes it too', async () => {
    await show('/', loading);
    await page.locator('.company-switcher [role="combobox"]').click();
    await page.getByRole('listbox').waitFor();
    expect(await violations()).toEqual([]);
  });
});
