// The settings screen end to end: its tabs, the company profile on the printed
// page, companies added, switched and deleted, invoice defaults, and language
// and theme kept across a restart. One app for the file; the tests build on
// each other in order.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { mupdfArabicWords, plainText } from './support/pdf';
import { switcherField, switcherNames } from './support/switcher';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';

const dataFolder = mkdtempSync(join(tmpdir(), 'tallyvane-settings-'));
let browser: Browser;
let app: ServedApp;
let page: Page;
let firstId: number;

// A 2 × 1 PNG, red then blue.
const logo = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGP4z8DwHwQZGBgAOOcF+28gkPwAAAAASUVORK5CYII=',
  'base64',
);

const profile = {
  'Company Name - English': 'Tigris Trading Co.',
  'Company Name - Arabic': 'شركة دجلة للتجارة',
  'Tagline - English': 'Quality supplies since 1990',
  'Tagline - Arabic': 'تجهيزات عالية الجودة',
  'Address - English': '12 River Street, Baghdad',
  'Address - Arabic': 'شارع النهر ١٢، بغداد',
  Phone: '+964 770 123 4567',
  Email: 'info@tigris.example',
  'Tax Number': 'TX-991',
};

async function open(path: string): Promise<void> {
  await page.goto(`${app.origin}/#${path}`);
  await page.getByTestId('frame').waitFor();
}

async function openFresh(path: string): Promise<void> {
  await open(path);
  await page.reload();
  await page.getByTestId('frame').waitFor();
}

const toast = (text: string) => page.locator('.toast', { hasText: text });
const row = (name: string) => page.locator('.data-table tbody tr', { hasText: name });
const deleteButton = (name: string) => row(name).getByRole('button', { name: 'Delete' });

async function createInvoice(companyId: number, customerId: number, language: string): Promise<number> {
  const today = new Date().toISOString().slice(0, 10);
  return op<number>(page, 'createInvoice', {
    companyId,
    draft: {
      quotationNumber: '',
      invoiceDate: today,
      dueDate: '',
      customerId,
      currency: 'USD',
      language,
      items: [{ key: 'a', productId: null, description: 'Chairs', descriptionArabic: 'كراسي', quantity: 2, unitPrice: 50 }],
      discount: 0,
      taxRate: 0,
      notes: '',
      notesArabic: '',
    },
  });
}

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve(dataFolder);
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
  firstId = (await op<{ activeCompanyId: number }>(page, 'loadSettings')).activeCompanyId;
}, 60_000);

afterAll(async () => {
  await browser?.close();
  await app?.stop();
  rmSync(dataFolder, { recursive: true, force: true });
});

describe('the tab strip', () => {
  test('without a known tab the company profile shows; a pressed tab replaces the location', async () => {
    for (const path of ['/settings', '/settings?tab=nonsense']) {
      await open(path);
      expect(await page.getByRole('tab', { selected: true }).textContent()).toBe('Company');
      await page.getByRole('heading', { name: 'Company Information' }).waitFor();
    }
    expect(await page.getByRole('tab').allTextContents()).toEqual([
      'Companies',
      'Company',
      'Invoices',
      'Invoice Design',
      'Language & Theme',
      'Backup',
    ]);
    const entries = await page.evaluate(() => history.length);
    await page.getByRole('tab', { name: 'Invoices' }).click();
    await page.getByRole('heading', { name: 'Invoice Defaults' }).waitFor();
    expect(await page.evaluate(() => window.location.hash)).toBe('#/settings?tab=invoice');
    expect(await page.evaluate(() => history.length)).toBe(entries);
  });
});

describe('the company profile', () => {
  test('letterhead details and logo are saved and printed in English and Arabic', async () => {
    await open('/settings?tab=company');
    for (const [label, value] of Object.entries(profile)) await page.getByLabel(label).fill(value);
    const chooser = page.locator('input[type="file"]');
    await chooser.setInputFiles({ name: 'huge.png', mimeType: 'image/png', buffer: Buffer.alloc(1048577) });
    await toast('Please choose an image smaller than 1 MB.').waitFor();
    await chooser.setInputFiles({ name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    await toast('Could not read this image.').waitFor();
    expect(await page.locator('.logo-preview').count()).toBe(0);
    await chooser.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: logo });
    await page.locator('.logo-preview img').waitFor();

    // Nothing is stored before Save.
    expect((await op<{ companyName: string }>(page, 'getCompanyProfile', { companyId: firstId })).companyName).toBe('');
    await page.getByRole('button', { name: 'Save' }).click();
    await toast('Saved successfully').waitFor();
    const stored = await op<Record<string, string>>(page, 'getCompanyProfile', { companyId: firstId });
    expect(stored.logo).toBe(`data:image/png;base64,${logo.toString('base64')}`);
    expect((await switcherNames(page))[0]).toBe('Tigris Trading Co.');

    const customerId = await op<number>(page, 'createCustomer', {
      companyId: firstId,
      customer: { name: 'ACME', nameArabic: 'أكمي', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
    });
    for (const [language, shown] of [
      ['en', ['Tigris Trading Co.', 'Quality supplies since 1990', '12 River Street, Baghdad', '+964 770 123 4567', 'info@tigris.example', 'TX-991']],
      ['ar', ['شركة دجلة للتجارة', 'تجهيزات عالية الجودة', 'شارع النهر ١٢، بغداد', '+964 770 123 4567', 'TX-991']],
    ] as const) {
      await openFresh(`/invoices/${await createInvoice(firstId, customerId, language)}`);
      const paper = page.locator('.invoice-paper');
      await paper.waitFor();
      const text = await paper.innerText();
      for (const value of shown) expect(text).toContain(value);
      expect(await paper.locator('.doc-logo').getAttribute('src')).toBe(stored.logo);
    }
    // And on paper: the Arabic invoice's letterhead in the printed file's text.
    const pdf = join(dataFolder, 'arabic.pdf');
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    expect(plainText(pdf)).toContain('TX-991');
    // MuPDF reads the shaped Arabic back in its spelling, ligatures included.
    const arabic = mupdfArabicWords(pdf);
    for (const word of ['شركة', 'دجلة', 'للتجارة', 'تجهيزات', 'عالية', 'الجودة']) expect(arabic).toContain(word);
  }, 90_000);
});

describe('companies', () => {
  test('a second company gets a suggested prefix, refuses one in use and becomes active', async () => {
    await open('/customers');
    await page.getByText('ACME').waitFor();
    await open('/settings?tab=companies');
    await page.getByRole('button', { name: 'Add Company' }).click();
    const dialog = page.getByRole('dialog');
    const name = dialog.getByLabel('Company Name - English');
    const prefix = dialog.getByLabel('Invoice Number Prefix');
    await name.pressSequentially('Blue Sky Media');
    expect(await prefix.inputValue()).toBe('BSM-');
    await prefix.fill('inv-');
    await name.press('Enter');
    await dialog.getByText('Another company already uses this invoice prefix.').waitFor();
    await name.fill('Blue Sky Media Group');
    expect(await prefix.inputValue()).toBe('inv-');
    await prefix.fill('BSM-');
    await dialog.getByRole('button', { name: 'Create' }).click();

    await toast('Company created — now fill in its details').waitFor();
    await dialog.waitFor({ state: 'detached' });
    await page.waitForFunction(() => window.location.hash === '#/settings?tab=company');
    expect(await page.getByLabel('Company Name - English').inputValue()).toBe('Blue Sky Media Group');
    const companies = await op<Array<{ id: number; invoicePrefix: string }>>(page, 'listCompanies');
    const blue = companies.find((company) => company.invoicePrefix === 'BSM-')!;
    await expect.poll(() => switcherField(page).textContent()).toBe('Blue Sky Media Group');
    expect(await op(page, 'proposeInvoiceNumber', { companyId: blue.id })).toMatchObject({ number: 'BSM-00001' });
    await page.locator('.nav a', { hasText: 'Customers' }).click();
    await page.getByText('No customers yet').waitFor();
  });

  test('switching and deleting, refused for a company with records and for the last one', async () => {
    const settings = await op<Record<string, unknown>>(page, 'loadSettings');
    await op(page, 'createCompany', { name: 'Cedar', nameArabic: '', prefix: 'CE-', settings });
    await openFresh('/settings?tab=companies');
    await row('Cedar').waitFor();
    expect(await row('Blue Sky Media Group').locator('.badge').textContent()).toBe('Active');
    expect(await row('Tigris').locator('td').nth(1).textContent()).toBe('INV-');
    expect(await row('Tigris').locator('td').nth(2).textContent()).toBe('2');
    expect(await deleteButton('Tigris').isDisabled()).toBe(true);
    expect(await deleteButton('Tigris').getAttribute('title')).toBe(
      'Only companies without invoices, customers or products can be deleted.',
    );

    await row('Tigris').getByRole('button', { name: 'Switch to' }).click();
    await toast('Switched to Tigris Trading Co.').waitFor();
    await row('Tigris').locator('.badge', { hasText: 'Active' }).waitFor();
    expect(await page.getByRole('tab', { selected: true }).textContent()).toBe('Companies');

    // A company that is not active: deleted after asking, the active one stays.
    await deleteButton('Cedar').click();
    await page.getByRole('dialog').getByText('Delete Cedar?').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await toast('Deleted').waitFor();
    await row('Cedar').waitFor({ state: 'detached' });
    await expect.poll(() => switcherField(page).textContent()).toBe('Tigris Trading Co.');

    // The active company: deleted, and the first other one becomes active.
    await row('Blue Sky').getByRole('button', { name: 'Switch to' }).click();
    await row('Blue Sky').locator('.badge', { hasText: 'Active' }).waitFor();
    await deleteButton('Blue Sky').click();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await row('Blue Sky').waitFor({ state: 'detached' });
    await row('Tigris').locator('.badge', { hasText: 'Active' }).waitFor();
    await expect.poll(() => switcherField(page).textContent()).toBe('Tigris Trading Co.');

    // The last company, even without records, cannot be deleted.
    await op(page, 'deleteInvoice', { invoiceId: 1 });
    await op(page, 'deleteInvoice', { invoiceId: 2 });
    await op(page, 'deleteCustomer', { customerId: 1 });
    await openFresh('/settings?tab=companies');
    await row('Tigris').waitFor();
    expect(await deleteButton('Tigris').isDisabled()).toBe(true);
    expect(await deleteButton('Tigris').getAttribute('title')).toBe('You need at least one company.');
  }, 90_000);
});

describe('invoice defaults', () => {
  test('numbers are corrected on save, the own prefix in another case is kept, and a taken one refused', async () => {
    await open('/settings?tab=invoice');
    const field = (label: string) => page.getByLabel(label);
    await field('Number Length').fill('20');
    await field('Next Number').fill('0');
    await field('Next Number').pressSequentially('-5');
    expect(await field('Next Number').inputValue()).toBe('05');
    await field('Invoice Number Prefix').fill('inv-');
    await page.getByText('Next invoice: \u2066inv-000000000005\u2069').waitFor();
    await field('Default Currency').selectOption('USD');
    await field('Default Tax Rate (%)').fill('15');
    await page.getByRole('button', { name: 'Save' }).click();
    await toast('Saved successfully').waitFor();
    expect(await op(page, 'getCompanyProfile', { companyId: firstId })).toMatchObject({
      invoicePrefix: 'inv-',
      invoiceNumberLength: 12,
      nextInvoiceNumber: 5,
      defaultCurrency: 'USD',
      defaultTaxRate: 15,
    });

    const settings = await op<Record<string, unknown>>(page, 'loadSettings');
    await op(page, 'createCompany', { name: 'Other', nameArabic: '', prefix: 'OT-', settings });
    await field('Invoice Number Prefix').fill('ot-');
    await page.getByRole('button', { name: 'Save' }).click();
    await toast('Another company already uses this invoice prefix.').waitFor();
    expect(await field('Invoice Number Prefix').inputValue()).toBe('ot-');
  });

  test('the next new invoice and proposal take the changed defaults', async () => {
    await openFresh('/settings?tab=invoice');
    const field = (label: string) => page.getByLabel(label);
    await field('Default Invoice Language').selectOption('bilingual');
    await field('Payment Terms (days)').fill('10');
    await field('Default Notes - English').fill('Paid within ten days');
    await field('Default Notes - Arabic').fill('الدفع خلال عشرة أيام');
    await field('Proposal Number Prefix').fill('Q-');
    await field('Next Proposal Number').fill('7');
    await field('Proposal Validity (days)').fill('14');
    await page.getByRole('button', { name: 'Save' }).click();
    await toast('Saved successfully').waitFor();
    const inDays = (days: number) =>
      page.evaluate((n) => {
        const date = new Date();
        date.setDate(date.getDate() + n);
        return date.toLocaleDateString('sv');
      }, days);

    await open('/invoices/new');
    await page.getByLabel('Invoice Number').waitFor();
    await expect.poll(() => page.getByLabel('Invoice Number').inputValue()).toBe('inv-000000000005');
    expect(await page.getByLabel('Currency').inputValue()).toBe('USD');
    expect(await page.getByLabel('Invoice Language').inputValue()).toBe('bilingual');
    expect(await page.getByLabel('Tax rate (%)').inputValue()).toBe('15');
    expect(await page.getByLabel('Due Date').inputValue()).toBe(await inDays(10));
    expect(await page.getByLabel('Notes - English').inputValue()).toBe('Paid within ten days');
    expect(await page.getByLabel('Notes - Arabic').inputValue()).toBe('الدفع خلال عشرة أيام');

    await open('/proposals/new');
    await expect.poll(() => page.getByLabel('Proposal Number').inputValue()).toBe('Q-000000000007');
    expect(await page.getByLabel('Valid Until').inputValue()).toBe(await inDays(14));
    expect(await page.getByLabel('Notes - English').inputValue()).toBe('Paid within ten days');
  });
});

describe('language and theme', () => {
  test('apply at once and are kept across a restart', async () => {
    await open('/settings?tab=language');
    await page.getByRole('radio', { name: 'العربية' }).check();
    await page.waitForFunction(() => document.documentElement.dir === 'rtl');
    await page.getByRole('heading', { name: 'الإعدادات' }).waitFor();
    await page.getByRole('radio', { name: 'داكن' }).check();
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');

    await page.close();
    expect(await app.stop()).toBe(0);
    app = await serve(dataFolder);
    page = await openApp(browser, app, '/settings?tab=language');
    await page.getByTestId('frame').waitFor();
    expect(await page.getAttribute('html', 'dir')).toBe('rtl');
    expect(await page.getAttribute('html', 'data-theme')).toBe('dark');
    expect(await page.getByRole('radio', { name: 'العربية' }).isChecked()).toBe(true);
    expect(await page.getByRole('radio', { name: 'داكن' }).isChecked()).toBe(true);
  }, 90_000);
});
