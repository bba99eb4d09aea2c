// The invoice and proposal editor in Chromium against the browser host: one
// served app for the file, each test writing its own customers and documents.
import type { Browser, Page, Route } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import type { InvoiceWithItems } from '../ui/src/records/invoices';
import { formatMoney } from '../ui/src/records/money';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';
import { chooseCustomer, editorLines, writeLine } from './support/editor';

// Each test writes a whole document through the interface: room for a busy machine.
vi.setConfig({ testTimeout: 120_000 });

let app: ServedApp;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  app = await serve();
  browser = await launchBrowser();
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
});
afterAll(async () => {
  await browser?.close();
  expect(await app?.stop()).toBe(0);
});

async function addCustomer(name: string): Promise<number> {
  const customer = { name, nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' };
  return op<number>(page, 'createCustomer', { companyId: 1, customer });
}

async function addProduct(name: string, nameArabic: string, unitPrice: number): Promise<number> {
  return op<number>(page, 'createProduct', { companyId: 1, product: { name, nameArabic, description: '', unit: 'piece', unitPrice } });
}

function draft(customerId: number, items: Array<{ description: string; quantity: number; unitPrice: number }>) {
  return {
    quotationNumber: '', invoiceDate: '2025-03-01', dueDate: '', customerId, currency: 'USD', language: 'en',
    items: items.map((item, i) => ({ key: `k${i}`, productId: null, descriptionArabic: '', ...item })),
    discount: 0, taxRate: 0, notes: '', notesArabic: '',
  };
}

const go = (path: string) =>
  page.evaluate((to) => {
    window.location.hash = to;
  }, path);

/** Goes to `path`, leaving the screen before it whether changed or not. */
async function leaveTo(path: string): Promise<void> {
  await go('/about');
  const about = page.getByRole('heading', { name: 'About' });
  await about.or(page.getByRole('dialog')).first().waitFor();
  if (await page.getByRole('dialog').isVisible()) await page.getByRole('button', { name: 'Confirm' }).click();
  await about.waitFor();
  await go(path);
}

/** Opens a fresh editor at `path` and waits until it can be written in. */
async function openEditor(path: string): Promise<void> {
  await leaveTo(path);
  await page.locator('.line-items tbody tr').first().waitFor();
}

const hash = () => page.evaluate(() => window.location.hash);
const lines = () => editorLines(page);
const line = (index: number) => lines().nth(index);
const shownTotal = (name: string) => page.locator(`[data-total="${name}"]`).textContent();
const numberField = () => page.getByLabel('Invoice Number');
const fieldError = (label: string) => page.locator('.field', { hasText: label }).locator('.field-error');
const save = () => page.getByRole('button', { name: 'Save Invoice' }).click();

async function addProductLine(search: string): Promise<void> {
  const picker = page.getByRole('combobox', { name: 'Add from products…' });
  await picker.click();
  await picker.fill(search);
  await picker.press('Enter');
}

/** Waits for the editor to hand over to the saved document's view; resolves to its id. */
async function savedId(kind: 'invoices' | 'proposals'): Promise<number> {
  await page.waitForFunction((k) => new RegExp(`^#/${k}/\\d+$`).test(window.location.hash), kind);
  return Number((await hash()).split('/')[2]);
}

describe('the invoice editor', () => {
  test('writes an invoice from nothing to the printed view, with the totals shown while writing', async () => {
    await addProduct('Desk', 'مكتب', 250);
    await addProduct('Lamp', 'مصباح', 19.99);
    await openEditor('/invoices/new');
    await expect.poll(() => numberField().inputValue()).toBe('INV-00001');

    // A customer made from the picker's own dialog is chosen at once.
    await page.getByRole('button', { name: 'New customer' }).click();
    // Named by its own title: a dialog's labels never point at the screen behind it.
    const dialog = page.getByRole('dialog', { name: 'Add Customer' });
    await dialog.getByLabel('Name - English').fill('Nour Trading');
    await dialog.getByRole('button', { name: 'Save', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => page.getByRole('combobox', { name: 'Customer' }).inputValue()).toBe('Nour Trading');

    await page.getByLabel('Currency').selectOption('USD');
    await addProductLine('desk');
    await addProductLine('مصباح');
    await page.getByRole('button', { name: 'Add line' }).click();
    await writeLine(page, 2, { description: 'Installation', quantity: '3', unitPrice: '12.5' });
    await line(1).getByLabel('Qty').fill('2');
    await page.getByLabel('Discount').fill('10');
    await page.getByLabel('Tax rate (%)').fill('15');

    expect(await lines().count()).toBe(3);
    // 250 + 2 × 19.99 + 3 × 12.5 = 327.48; less 10 is 317.48; tax 47.622 rounds to 47.62.
    await expect.poll(() => shownTotal('total')).toBe(formatMoney(365.1, 'USD', 'en'));
    const shown = { subtotal: await shownTotal('subtotal'), tax: await shownTotal('tax'), total: await shownTotal('total') };
    expect(shown).toEqual({ subtotal: formatMoney(327.48, 'USD', 'en'), tax: formatMoney(47.62, 'USD', 'en'), total: formatMoney(365.1, 'USD', 'en') });

    await save();
    const id = await savedId('invoices');
    const stored = await op<InvoiceWithItems>(page, 'getInvoice', { invoiceId: id });
    expect({
      subtotal: formatMoney(stored.subtotal, 'USD', 'en'),
      tax: formatMoney(stored.tax, 'USD', 'en'),
      total: formatMoney(stored.total, 'USD', 'en'),
    }).toEqual(shown);
    expect(stored).toMatchObject({ invoiceNumber: 'INV-00001', status: 'draft', discount: 10, taxRate: 15 });
    expect(stored.customer?.name).toBe('Nour Trading');
    expect(stored.items.map((item) => [item.description, item.descriptionArabic, item.quantity, item.unitPrice])).toEqual([
      ['Desk', 'مكتب', 1, 250],
      ['Lamp', 'مصباح', 2, 19.99],
      ['Installation', '', 3, 12.5],
    ]);
    // The printed page shows the same total.
    await expect.poll(() => page.locator('.doc-totals').textContent()).toContain(shown.total!);

    // The editor was replaced: Back leaves the view for the page before the editor.
    await page.goBack();
    await expect.poll(hash).not.toBe('#/invoices/new');
  });

  test('shows every field error at once and saves nothing while one is left', async () => {
    await openEditor('/invoices/new');
    await expect.poll(() => numberField().inputValue()).not.toBe('');
    await numberField().fill('  ');
    await save();
    expect(await fieldError('Customer').textContent()).toBe('Please select a customer');
    expect(await page.locator('.card-header .field-error').textContent()).toBe('Add at least one item with a description');
    expect(await fieldError('Invoice Number').textContent()).toBe('This field is required');
    expect(await hash()).toBe('#/invoices/new');
  });

  test('counts a price-only line while writing and drops it on saving; an Arabic-only line keeps its text', async () => {
    await addCustomer('Price Only Co');
    await openEditor('/invoices/new');
    await chooseCustomer(page, 'Price Only Co');
    await writeLine(page, 0, { description: 'Paper', quantity: '1', unitPrice: '10' });
    await page.getByRole('button', { name: 'Add line' }).click();
    await line(1).getByLabel('Price').fill('5');
    await page.getByRole('button', { name: 'Add line' }).click();
    await line(2).getByLabel('Description (Arabic)').fill('  ورق  ');
    await line(2).getByLabel('Price').fill('2');
    await expect.poll(() => shownTotal('subtotal')).toBe(formatMoney(17, 'IQD', 'en'));

    await save();
    const stored = await op<InvoiceWithItems>(page, 'getInvoice', { invoiceId: await savedId('invoices') });
    expect(stored.subtotal).toBe(12);
    expect(stored.items.map((item) => [item.description, item.descriptionArabic])).toEqual([
      ['Paper', ''],
      ['ورق', 'ورق'],
    ]);
  });

  test('line operations: products replace the one empty line then append; removing the only line leaves an empty one', async () => {
    await addProduct('Chair', 'كرسي', 40);
    await openEditor('/invoices/new');
    await addProductLine('chair');
    expect(await lines().count()).toBe(1);
    expect(await line(0).getByLabel('Description', { exact: true }).inputValue()).toBe('Chair');
    await addProductLine('chair');
    expect(await lines().count()).toBe(2);
    // Enter in the last line's price writes the next line, with the caret in it.
    await line(1).getByLabel('Price').press('Enter');
    expect(await lines().count()).toBe(3);
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Description');

    for (let i = 0; i < 3; i++) await line(0).getByRole('button', { name: 'Remove line' }).click();
    expect(await lines().count()).toBe(1);
    expect(await line(0).getByLabel('Description', { exact: true }).inputValue()).toBe('');
    expect(await line(0).getByLabel('Qty').inputValue()).toBe('1');
  });

  test('a refused keystroke keeps the selection, so the next key replaces it: "-2" over a quantity of 1, "-50" over a payment', async () => {
    await openEditor('/invoices/new');
    await line(0).getByLabel('Description', { exact: true }).fill('Cable');
    // Tab from the Arabic description selects the quantity's "1"; the refused "-" must leave it selected for the "2".
    await line(0).getByLabel('Description (Arabic)').focus();
    await page.keyboard.press('Tab');
    await page.keyboard.type('-2');
    expect(await line(0).getByLabel('Qty').inputValue()).toBe('2');

    const customerId = await addCustomer('Keystroke Co');
    const id = await op<number>(page, 'createInvoice', { draft: draft(customerId, [{ description: 'Service', quantity: 1, unitPrice: 82.44 }]), companyId: 1, status: 'sent' });
    await leaveTo(`/invoices/${id}`);
    await page.getByRole('button', { name: 'Record Payment' }).click();
    const amount = page.getByRole('dialog').getByLabel(/^Amount/);
    await expect.poll(() => amount.evaluate((input: HTMLInputElement) => [input.value, input.selectionStart, input.selectionEnd])).toEqual(['82.44', 0, 5]);
    await page.keyboard.type('-50');
    expect(await amount.inputValue()).toBe('50');
    // Enter saves the dialog as its Save button does.
    await page.keyboard.press('Enter');
    await expect.poll(() => op<Array<{ amount: number }>>(page, 'listPayments', { invoiceId: id })).toMatchObject([{ amount: 50 }]);
  });

  test('the keyboard lands on the new line after Add line and where a removed line was', async () => {
    await openEditor('/invoices/new');
    // The focus moves once the new lines are drawn: wait for it rather than read it at once.
    const focused = () => page.evaluate(() => {
      const active = document.activeElement!;
      const row = active.closest('tr');
      return [active.getAttribute('aria-label'), row ? [...row.parentElement!.children].indexOf(row) : null];
    });
    for (const index of [1, 2]) {
      await page.getByRole('button', { name: 'Add line' }).click();
      await expect.poll(focused).toEqual(['Description', index]);
      await page.keyboard.type(`Line ${index + 1}`);
    }
    await line(1).getByRole('button', { name: 'Remove line' }).click();
    await expect.poll(focused).toEqual(['Remove line', 1]);
    expect(await line(1).getByLabel('Description', { exact: true }).inputValue()).toBe('Line 3');
    await line(1).getByRole('button', { name: 'Remove line' }).click();
    await expect.poll(focused).toEqual(['Remove line', 0]);
    await line(0).getByRole('button', { name: 'Remove line' }).click();
    await expect.poll(focused).toEqual(['Description', 0]);
  });

  test('a number in use, in any letter case, stays under the number field; clearing the date puts today back', async () => {
    const customerId = await addCustomer('Number Co');
    await op(page, 'createInvoice', { draft: draft(customerId, [{ description: 'x', quantity: 1, unitPrice: 1 }]), companyId: 1, typedNumber: 'CUSTOM-7' });
    const before = (await op<unknown[]>(page, 'listInvoices', { companyId: 1 })).length;
    await openEditor('/invoices/new');
    await chooseCustomer(page, 'Number Co');
    await writeLine(page, 0, { description: 'Thing', quantity: '1', unitPrice: '3' });
    await numberField().fill('custom-7');
    await page.getByLabel('Invoice Date').fill('');
    const today = await page.evaluate(() => new Date().toLocaleDateString('sv'));
    expect(await page.getByLabel('Invoice Date').inputValue()).toBe(today);

    // Ctrl+S saves as the button does.
    await numberField().press('Control+s');
    await expect.poll(() => fieldError('Invoice Number').textContent()).toBe('This invoice number is already used.');
    expect(await hash()).toBe('#/invoices/new');
    expect((await op<unknown[]>(page, 'listInvoices', { companyId: 1 })).length).toBe(before);
  });

  test('editing a paid invoice shows Paid and a Balance Due that follows the edited total', async () => {
    const customerId = await addCustomer('Paid Co');
    const id = await op<number>(page, 'createInvoice', {
      draft: draft(customerId, [{ description: 'Service', quantity: 1, unitPrice: 100 }]),
      companyId: 1,
    });
    await op(page, 'addPayment', { invoiceId: id, amount: 100, paymentDate: '2025-03-02', method: 'cash', reference: '', notes: '' });
    await openEditor(`/invoices/${id}/edit`);
    await page.getByRole('heading', { name: /^Edit Invoice INV-/ }).waitFor();
    expect(await shownTotal('paid')).toBe(formatMoney(100, 'USD', 'en'));
    expect(await shownTotal('balance')).toBe(formatMoney(0, 'USD', 'en'));
    await line(0).getByLabel('Price').fill('160');
    await expect.poll(() => shownTotal('balance')).toBe(formatMoney(60, 'USD', 'en'));
    // Money was received in dollars: the currency stays, and the field says why.
    const currency = page.locator('.field', { hasText: 'Currency' });
    expect(await currency.locator('select').isDisabled()).toBe(true);
    expect(await currency.locator('.field-hint').textContent()).toBe('Locked: payments were received in this currency.');
    await expect(op(page, 'updateInvoice', { invoiceId: id, draft: { ...draft(customerId, [{ description: 'Service', quantity: 1, unitPrice: 100 }]), currency: 'EUR' } })).rejects.toThrow('currencyLocked');
    expect((await op<InvoiceWithItems>(page, 'getInvoice', { invoiceId: id })).currency).toBe('USD');
  });

  test('the pickers search page by page: with the whole customer and product lists held unanswered, an invoice is written, saved and opened again', async () => {
    await addCustomer('Held Lists Trading');
    await addProduct('Held Shelf', 'رف', 12);
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    const holdWholeLists = async (route: Route) => {
      if (['listCustomers', 'listProducts'].includes(route.request().postDataJSON()?.op)) await held;
      await route.continue();
    };
    await page.route('**/bridge', holdWholeLists);
    try {
      await openEditor('/invoices/new');
      await chooseCustomer(page, 'Held Lists Trading');
      await addProductLine('held shelf');
      await expect.poll(() => line(0).getByLabel('Description', { exact: true }).inputValue()).toBe('Held Shelf');
      await save();
      const id = await savedId('invoices');
      const stored = await op<InvoiceWithItems>(page, 'getInvoice', { invoiceId: id });
      expect(stored.customer?.name).toBe('Held Lists Trading');
      expect(stored.items.map((item) => [item.description, item.descriptionArabic, item.unitPrice])).toEqual([['Held Shelf', 'رف', 12]]);

      // A stored invoice shows its own customer, read with it.
      await openEditor(`/invoices/${id}/edit`);
      await expect.poll(() => page.getByRole('combobox', { name: 'Customer' }).inputValue()).toBe('Held Lists Trading');
    } finally {
      release();
      await page.unroute('**/bridge', holdWholeLists);
    }
  });

  test('imports lines from a file after their preview, added to the current lines or replacing them', async () => {
    const csv = 'Description;Qty;Price\nCable;2;1,5\n;3;4\nأسلاك ملونة;١٢٫٥;2\n';
    const importFile = async (choice: 'Add to current items' | 'Replace current items' | null) => {
      const chooser = page.waitForEvent('filechooser');
      await page.getByRole('button', { name: 'Import from Excel' }).click();
      await (await chooser).setFiles({ name: 'items.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
      const dialog = page.getByRole('dialog', { name: 'Import Items' });
      await dialog.getByText('2 items ready').waitFor();
      await dialog.getByText('1 rows skipped').waitFor();
      await dialog.getByText('Row 3').waitFor();
      expect(await dialog.getByText('Replace current items').count()).toBe(choice === null ? 0 : 1);
      if (choice) await dialog.getByText(choice).click();
      await dialog.getByRole('button', { name: 'Import 2 items' }).click();
      await dialog.waitFor({ state: 'detached' });
    };
    const descriptions = () => lines().evaluateAll((rows) =>
      rows.map((row) => (row.querySelector('input') as HTMLInputElement | null)?.value ?? ''),
    );

    await openEditor('/invoices/new');
    // The single empty line offers no choice and gives way to the imported lines.
    await importFile(null);
    await expect.poll(descriptions).toEqual(['Cable', 'أسلاك ملونة']);
    await expect.poll(() => line(1).getByLabel('Qty').inputValue()).toBe('12.5');

    await writeLine(page, 0, { description: 'Typed by hand', quantity: '1', unitPrice: '10' });
    await importFile('Add to current items');
    await expect.poll(() => lines().count()).toBe(4);
    await importFile('Replace current items');
    await expect.poll(() => lines().count()).toBe(2);
    await expect.poll(descriptions).toEqual(['Cable', 'أسلاك ملونة']);
  });

  test('leaving unsaved changes asks first; an untouched draft leaves without asking', async () => {
    await openEditor('/invoices/new');
    await page.locator('.nav a', { hasText: 'Customers' }).click();
    await expect.poll(hash).toBe('#/customers');

    await openEditor('/invoices/new');
    await writeLine(page, 0, { description: 'Unsaved', quantity: '1', unitPrice: '1' });
    await page.locator('.nav a', { hasText: 'Customers' }).click();
    const question = page.getByRole('dialog');
    await question.getByText('You have unsaved changes. Leave without saving?').waitFor();
    await question.getByRole('button', { name: 'Cancel' }).click();
    expect(await hash()).toBe('#/invoices/new');
    expect(await line(0).getByLabel('Description', { exact: true }).inputValue()).toBe('Unsaved');

    // Back goes through the history, and asks the same.
    await page.getByRole('button', { name: 'Back' }).click();
    await question.getByRole('button', { name: 'Confirm' }).click();
    await expect.poll(hash).toBe('#/about');
  });
});

describe('the proposal editor', () => {
  test('writes a proposal, and the edit route of a converted proposal lands on its view', async () => {
    await addCustomer('Quote Co');
    await openEditor('/proposals/new');
    await page.getByRole('heading', { name: 'Create Proposal' }).waitFor();
    await expect.poll(() => page.getByLabel('Proposal Number').inputValue()).toBe('QT-00001');
    expect(await page.locator('[data-total="paid"]').count()).toBe(0);
    await chooseCustomer(page, 'Quote Co');
    await writeLine(page, 0, { description: 'Survey', quantity: '2', unitPrice: '50' });
    await page.getByRole('button', { name: 'Save Proposal' }).click();
    const id = await savedId('proposals');

    await op(page, 'convertProposalToInvoice', { proposalId: id });
    await go(`/proposals/${id}/edit`);
    await expect.poll(hash).toBe(`#/proposals/${id}`);
  });

  test("an invoice's quotation field offers the proposal numbers matching what is typed", async () => {
    const customerId = await addCustomer('Offer Co');
    for (const typed of ['QT-07001', 'QT-07002', 'QT-08001'])
      await op(page, 'createProposal', { companyId: 1, draft: draft(customerId, [{ description: 'Offer', quantity: 1, unitPrice: 1 }]), typedNumber: typed });
    await openEditor('/invoices/new');
    const field = page.getByLabel('Quotation No.');
    const offered = () =>
      field.evaluate((input) => Array.from((input as HTMLInputElement).list!.options).map((option) => option.value).sort());
    await field.fill('QT-070');
    await expect.poll(offered).toEqual(['QT-07001', 'QT-07002']);
    // The customer's name finds its proposals too.
    await field.fill('Offer');
    await expect.poll(offered).toEqual(['QT-07001', 'QT-07002', 'QT-08001']);
  });
});

