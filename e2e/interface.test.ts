// The frame, navigation, languages and the customers and products screens,
// each test on a fresh data folder, all in one browser.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';
import { chooseCompany, switcherField, switcherNames, switcherOptions } from './support/switcher';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

/** Runs `body` against a fresh app and a page opened on it. */
async function withApp(body: (page: Page, app: ServedApp) => Promise<void>, path = '/'): Promise<void> {
  const app = await serve();
  const page = await openApp(browser, app, path);
  try {
    await page.getByTestId('frame').waitFor();
    await body(page, app);
  } finally {
    await page.close();
    await app.stop();
  }
}

const hashOf = (page: Page) => page.evaluate(() => window.location.hash);
const nav = (page: Page, name: string) => page.locator('.nav a', { hasText: name });

async function companyIds(page: Page): Promise<number[]> {
  return (await op<Array<{ id: number }>>(page, 'listCompanies')).map((company) => company.id);
}

async function addCompany(page: Page, name: string, nameArabic: string, prefix: string): Promise<number> {
  const settings = await op<Record<string, unknown>>(page, 'loadSettings');
  return op<number>(page, 'createCompany', { name, nameArabic, prefix, settings });
}

async function addCustomer(page: Page, companyId: number, fields: Record<string, string>): Promise<number> {
  const customer = { name: '', nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '', ...fields };
  return op<number>(page, 'createCustomer', { companyId, customer });
}

describe('frame and navigation', () => {
  test('the switcher lists companies by display name and switching lands on the dashboard of the new company', async () => {
    await withApp(async (page) => {
      const [first] = await companyIds(page);
      await op(page, 'updateCompany', { companyId: first, fields: { companyName: 'Acme Trading' } });
      const unnamed = await addCompany(page, '', '', 'NN-');
      const blue = await addCompany(page, 'Blue Sky', 'السماء الزرقاء', 'BS-');
      await addCustomer(page, blue, { name: 'Only at Blue' });
      await page.reload();

      // The frame draws again after the reload's settings load: wait for it.
      await expect.poll(() => switcherNames(page)).toEqual(['Acme Trading', `Company ${unnamed}`, 'Blue Sky']);

      await page.goto(page.url().replace(/#.*$/, '') + '#/customers');
      await page.getByText('No customers yet').waitFor();
      await chooseCompany(page, 'Blue Sky');
      await page.waitForFunction(() => window.location.hash === '#/');
      expect(await switcherField(page).textContent()).toBe('Blue Sky');
      await nav(page, 'Customers').click();
      await page.getByText('Only at Blue').waitFor();

      // The Arabic interface lists the Arabic name first.
      await page.getByRole('button', { name: 'عربي' }).click();
      await expect.poll(() => switcherNames(page)).toEqual(['Acme Trading', `شركة ${unnamed}`, 'السماء الزرقاء']);
    });
  });

  test('the switcher is worked by the keyboard and shows long names whole, each in its own direction', async () => {
    await withApp(async (page) => {
      const [first] = await companyIds(page);
      const english = 'Mesopotamia Consulting & Engineering Services International LLC';
      const arabic = 'مؤسسة الفرات للتجارة والمقاولات العامة';
      await op(page, 'updateCompany', { companyId: first, fields: { companyName: 'Acme, Inc.' } });
      await addCompany(page, english, '', 'ME-');
      await addCompany(page, '', arabic, 'FR-');
      await page.setViewportSize({ width: 1024, height: 640 });
      await page.reload();
      const field = switcherField(page);
      await expect.poll(() => field.textContent()).toBe('Acme, Inc.');

      await field.focus();
      await field.press('ArrowDown');
      const active = () => page.evaluate(() => document.getElementById(document.activeElement?.getAttribute('aria-activedescendant') ?? '')?.textContent);
      expect(await active()).toBe('Acme, Inc.');
      await field.press('End');
      expect(await active()).toBe(arabic);
      await field.press('Home');
      await field.press('ArrowDown');
      expect(await active()).toBe(english);

      // Every name in the open list is whole and inside the window.
      const boxes = await switcherOptions(page).evaluateAll((options) =>
        options.map((option) => {
          const box = option.getBoundingClientRect();
          return { hidden: option.scrollHeight > option.clientHeight || option.scrollWidth > option.clientWidth, inside: box.left >= 0 && box.right <= innerWidth };
        }),
      );
      expect(boxes).toEqual(Array(3).fill({ hidden: false, inside: true }));

      await field.press('Enter');
      await expect.poll(() => field.textContent()).toBe(english);
      expect(await field.evaluate((element) => element === document.activeElement && element.getAttribute('aria-expanded'))).toBe('false');

      // Escape closes without switching, and the focus stays on the field.
      await field.press('ArrowDown');
      await field.press('End');
      await field.press('Escape');
      expect(await switcherOptions(page).count()).toBe(0);
      expect(await field.evaluate((element) => element === document.activeElement)).toBe(true);
      expect(await field.textContent()).toBe(english);

      for (const language of ['عربي', 'EN']) {
        await page.getByRole('button', { name: language }).click();
        await field.press('End');
        await field.press('Enter');
        await expect.poll(() => field.textContent()).toBe(arabic);
        // The field shows the whole name: nothing clipped, the first word on screen; a longer one still has its tooltip.
        expect(await field.locator('.dropdown-value').getAttribute('title')).toBe(arabic);
        const shown = await field.locator('.dropdown-value').evaluate((value) => {
          const words = value.firstChild as Text;
          const box = value.getBoundingClientRect();
          const range = document.createRange();
          const middle = (from: number, to: number) => {
            range.setStart(words, from);
            range.setEnd(words, to);
            const rect = range.getBoundingClientRect();
            return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
          };
          const inside = ({ x, y }: { x: number; y: number }) => x > box.left && x < box.right && y > box.top && y < box.bottom;
          return {
            lastLetterInside: inside(middle(words.length - 1, words.length)),
            firstWordInside: inside(middle(0, words.data.indexOf(' '))),
            direction: getComputedStyle(value).direction,
          };
        });
        expect(shown).toEqual({ lastLetterInside: true, firstWordInside: true, direction: 'rtl' });
        await chooseCompany(page, 'Acme, Inc.');
        await expect.poll(() => field.textContent()).toBe('Acme, Inc.');
      }
    });
  });

  test('an unknown path shows the dashboard and leaves no history entry; nested paths light their section', async () => {
    await withApp(async (page, app) => {
      await page.goto(`${app.origin}/#/customers`);
      await page.getByRole('heading', { name: 'Customers' }).waitFor();
      await page.goto(`${app.origin}/#/foo`);
      await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
      expect(await hashOf(page)).toBe('#/');
      await page.goBack();
      await page.waitForFunction(() => window.location.hash === '#/customers');
      await page.getByRole('heading', { name: 'Customers' }).waitFor();

      await page.goto(`${app.origin}/#/invoices/12/edit`);
      await page.getByRole('heading', { name: 'Edit Invoice' }).waitFor();
      expect(await nav(page, 'Invoices').getAttribute('class')).toBe('active');
      expect(await nav(page, 'Dashboard').getAttribute('class')).toBeNull();
    });
  });

  test('Arabic turns the document right to left, mirrors direction icons and is kept for the next start', async () => {
    await withApp(async (page) => {
      for (let i = 1; i <= 11; i++) await addCustomer(page, (await companyIds(page))[0], { name: `Customer ${i}` });
      await nav(page, 'Customers').click();
      await page.locator('.pagination-size select').selectOption('10');
      await page.getByText('Showing 1–10 of 11').waitFor();

      await page.getByRole('button', { name: 'عربي' }).click();
      await page.waitForFunction(() => document.documentElement.dir === 'rtl');
      expect(await page.getAttribute('html', 'lang')).toBe('ar');
      await page.getByRole('heading', { name: 'العملاء' }).waitFor();
      expect(await nav(page, 'لوحة التحكم').count()).toBe(1);
      expect(await page.locator('.pagination-info').textContent()).toBe('عرض \u20661–10\u2069 من 11');

      const bar = await page.evaluate(() => {
        const link = document.querySelector('.nav a.active')!;
        const box = link.getBoundingClientRect();
        const style = getComputedStyle(link, '::before');
        return { right: style.right, left: style.left, width: box.width };
      });
      expect(bar.right).toBe('0px');
      expect(bar.left).not.toBe('0px');
      const flips = await page.evaluate(() =>
        Array.from(document.querySelectorAll('.icon-flip')).map((icon) => getComputedStyle(icon).transform),
      );
      expect(flips.length).toBeGreaterThan(0);
      expect(new Set(flips)).toEqual(new Set(['matrix(-1, 0, 0, 1, 0, 0)']));

      await page.reload();
      await page.getByTestId('frame').waitFor();
      expect(await page.getAttribute('html', 'dir')).toBe('rtl');
      await page.getByRole('button', { name: 'EN' }).click();
      await page.waitForFunction(() => document.documentElement.dir === 'ltr');
      expect(await page.getAttribute('html', 'lang')).toBe('en');
      await page.getByRole('heading', { name: 'Customers' }).waitFor();
      expect(await op(page, 'loadSettings').then((s) => (s as { language: string }).language)).toBe('en');
    }, '/');
  });

  test('the dark theme marks the document root', async () => {
    await withApp(async (page) => {
      expect(await page.getAttribute('html', 'data-theme')).toBe('light');
      await op(page, 'saveSetting', { field: 'theme', value: 'dark' });
      await page.reload();
      await page.getByTestId('frame').waitFor();
      expect(await page.getAttribute('html', 'data-theme')).toBe('dark');
      const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      expect(background).toBe('rgb(15, 22, 28)');
    });
  });
});

describe('customers', () => {
  test('add with only an Arabic name, edit, and find by a fragment of the tax number', async () => {
    await withApp(async (page) => {
      await page.getByText('No customers yet').waitFor();
      await page.locator('.empty-state').getByRole('button', { name: 'Add Customer' }).click();
      const dialog = page.getByRole('dialog');
      await dialog.getByLabel('Name - English').fill('   ');
      await dialog.getByRole('button', { name: 'Save' }).click();
      await dialog.getByText('This field is required').waitFor();

      await dialog.getByLabel('Name - Arabic').fill('أحمد');
      await dialog.getByLabel('Tax Number').fill('300-998877');
      await dialog.getByLabel('Name - Arabic').press('Enter');
      await page.getByText('Saved successfully').waitFor();
      await dialog.waitFor({ state: 'detached' });
      const row = page.locator('tbody tr');
      expect(await row.locator('td').nth(0).textContent()).toBe('أحمد');
      expect(await row.locator('td').nth(1).textContent()).toBe('أحمد');

      await row.click();
      await dialog.getByLabel('Phone').fill('+964 770 123 4567');
      await dialog.getByRole('button', { name: 'Save' }).click();
      await dialog.waitFor({ state: 'detached' });
      await page.getByText('+964 770 123 4567').waitFor();
      // The keyboard is back on the row that opened the dialog (its first action), not on the page.
      await expect.poll(() => page.evaluate(() => !!document.activeElement?.closest('tbody tr'))).toBe(true);

      await addCustomer(page, (await companyIds(page))[0], { name: 'Zed', taxNumber: '111' });
      await page.getByPlaceholder('Search customers…').fill('99887');
      await page.waitForFunction(() => document.querySelectorAll('tbody tr').length === 1);
      expect(await page.locator('tbody tr td').first().textContent()).toBe('أحمد');
      await page.getByPlaceholder('Search customers…').fill('nobody');
      await page.getByText('No results found').waitFor();
    }, '/customers');
  });

  test('deleting asks first, and refusals carry the exact texts', async () => {
    await withApp(async (page) => {
      const companyId = (await companyIds(page))[0];
      const withInvoice = await addCustomer(page, companyId, { name: 'Has Invoice' });
      const withProposal = await addCustomer(page, companyId, { name: 'Has Proposal' });
      await addCustomer(page, companyId, { name: 'Free' });
      const today = new Date().toISOString().slice(0, 10);
      const draft = (customerId: number) => ({
        customerId,
        invoiceDate: today,
        dueDate: today,
        currency: 'USD',
        language: 'en',
        items: [{ productId: null, description: 'Work', descriptionArabic: '', quantity: 1, unitPrice: 10 }],
        discount: 0,
        taxRate: 0,
        notes: '',
        notesArabic: '',
        quotationNumber: '',
      });
      await op(page, 'createInvoice', { companyId, draft: draft(withInvoice) });
      await op(page, 'createProposal', { companyId, draft: draft(withProposal) });
      await page.reload();
      await page.getByText('Has Invoice').waitFor();

      const deleteButton = (name: string) => page.locator('tbody tr', { hasText: name }).getByRole('button', { name: 'Delete' });
      await deleteButton('Has Invoice').click();
      await page.getByText('This customer has invoices and cannot be deleted.').waitFor();
      expect(await page.getByRole('dialog').count()).toBe(0);

      await deleteButton('Has Proposal').click();
      const confirm = page.getByRole('dialog');
      await confirm.getByText('Delete customer Has Proposal?').waitFor();
      await confirm.getByRole('button', { name: 'Confirm' }).click();
      await page.locator('.toast', { hasText: 'This customer has proposals and cannot be deleted. Delete their proposals first.' }).waitFor();
      await page.getByText('Has Proposal', { exact: true }).waitFor();

      await deleteButton('Free').click();
      await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();
      expect(await page.locator('tbody tr', { hasText: 'Free' }).count()).toBe(1);
      await deleteButton('Free').click();
      await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
      await page.getByText('Deleted', { exact: true }).waitFor();
      await page.locator('tbody tr', { hasText: 'Free' }).waitFor({ state: 'detached' });
    }, '/customers');
  });

  test('250 customers page by 25 with the page numbers around page 5, and the page size is remembered', async () => {
    await withApp(async (page, app) => {
      const companyId = (await companyIds(page))[0];
      await page.evaluate(async (id) => {
        for (let i = 1; i <= 250; i++) {
          const name = `Customer ${String(i).padStart(3, '0')}`;
          const customer = { name, nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' };
          await fetch('/bridge', {
            method: 'POST',
            headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify({ op: 'createCustomer', args: { companyId: id, customer } }),
          });
        }
      }, companyId);
      await page.goto(`${app.origin}/#/customers?page=5`);
      await page.getByText('Showing 101–125 of 250').waitFor();
      const numbers = await page.locator('.pagination-pages').evaluate((bar) =>
        Array.from(bar.querySelectorAll('.page-number, .pagination-gap')).map((item) => item.textContent!.trim()).join(' '),
      );
      expect(numbers).toBe('1 … 4 5 6 … 10');
      expect(await page.locator('[aria-current="page"]', { hasText: '5' }).count()).toBe(1);
      expect(await page.locator('tbody tr td').first().textContent()).toBe('Customer 101');

      await page.getByRole('button', { name: 'Next page' }).click();
      await page.getByText('Showing 126–150 of 250').waitFor();
      expect(await hashOf(page)).toBe('#/customers?page=6');

      // A new search starts again from page 1.
      await page.getByPlaceholder('Search customers…').fill('customer 2');
      await page.getByText('Showing 1–25 of 51').waitFor();
      expect(await hashOf(page)).toBe('#/customers');
      await page.getByPlaceholder('Search customers…').fill('');
      await page.getByText('Showing 1–25 of 250').waitFor();

      await page.locator('.pagination-size select').selectOption('50');
      await page.getByText('Showing 1–50 of 250').waitFor();
      expect(await hashOf(page)).toBe('#/customers');
      await page.reload();
      await page.getByText('Showing 1–50 of 250').waitFor();
    }, '/customers');
  });
});

describe('products', () => {
  test('the unit price accepts Arabic-Indic digits and refuses letters; prices show in the company currency', async () => {
    await withApp(async (page) => {
      await page.getByRole('button', { name: 'Add Product' }).first().click();
      const dialog = page.getByRole('dialog');
      await dialog.getByLabel('Name - English').fill('Consulting');
      const price = dialog.getByLabel('Unit Price');
      await price.fill('');
      await price.pressSequentially('١٢٫٥');
      expect(await price.inputValue()).toBe('12.5');
      await price.pressSequentially('x');
      expect(await price.inputValue()).toBe('12.5');
      await dialog.getByLabel('Description').fill('Advice by the hour');
      await dialog.getByRole('button', { name: 'Save' }).click();
      await dialog.waitFor({ state: 'detached' });
      const row = page.locator('tbody tr', { hasText: 'Consulting' });
      expect(await row.locator('td').nth(3).textContent()).toBe('13');

      await page.getByPlaceholder('Search products…').fill('hour');
      await page.getByText('Advice by the hour').waitFor();
      await page.getByPlaceholder('Search products…').fill('nothing like it');
      await page.getByText('No results found').waitFor();
    }, '/products');
  });
});
