// The editor in the real desktop window (WebKitGTK under Xvfb, driven by
// WebKitWebDriver): an invoice written with the keyboard and found in the list,
// refused keystrokes, the focus after removing a line and the Arabic date fields.
import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { DesktopDriver, freshHome, removeHomes, startXvfb, waitFor, type Display } from './support';

// One whole invoice typed key by key in WebKit: room for a busy machine.
vi.setConfig({ testTimeout: 180_000 });

let display: Display;
let driver: DesktopDriver;

async function ok<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = await driver.bridge(op, args);
  if (!reply.ok) throw new Error(`${op}: ${reply.error}`);
  return reply.result as T;
}

/** Waits until the script, run in the page, returns something other than null, false or ''. */
const until = <T>(what: string, script: string) =>
  waitFor(what, async () => (await driver.execute<T | null>(script)) || undefined, 60_000);

beforeAll(async () => {
  display = await startXvfb();
  driver = await DesktopDriver.start({ ...freshHome(), DISPLAY: display.name });
  await until('the frame', "return document.querySelector('[data-testid=frame]') !== null");
});

afterAll(async () => {
  await driver?.stop();
  await display?.stop();
  removeHomes();
});

/**
 * Leaves an editor holding unsaved lines without its question (a native message box here): a reload
 * draws the screen of the address afresh, with nothing typed in it.
 */
async function leaveEditor(): Promise<void> {
  await driver.execute('window.leftBehind = true; location.reload()').catch(() => undefined);
  await until('the frame drawn afresh', "return !window.leftBehind && document.querySelector('[data-testid=frame]') !== null");
}

// WebDriver's key codes.
const ENTER = '\uE007';
const TAB = '\uE004';
const BACKSPACE = '\uE003';

describe('the editor in the desktop window', () => {
  test('an invoice typed in the editor is saved and shown in the invoice list', async () => {
    const companyId = (await ok<{ activeCompanyId: number }>('loadSettings')).activeCompanyId;
    await ok('createCustomer', {
      companyId,
      customer: { name: 'Desert Rose Trading', nameArabic: 'وردة الصحراء', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
    });

    await driver.execute("location.hash = '#/invoices/new'");
    const line = '.line-items tbody tr:first-child';
    const number = await until<string>(
      'the new invoice number',
      `return document.querySelector('${line}') && [...document.querySelectorAll('label.field')]
        .find((field) => field.textContent.startsWith('Invoice Number'))?.querySelector('input').value`,
    );

    await driver.click('.picker-input[aria-label="Customer"]');
    await driver.type('.picker-input[aria-label="Customer"]', 'desert');
    await until('the customer found', "return document.querySelector('[role=option]')?.textContent.includes('Desert Rose Trading')");
    await driver.type('.picker-input[aria-label="Customer"]', ENTER);
    await driver.type(`${line} input[aria-label="Description"]`, 'Steel shelving');
    // Over the 1 a new line starts with.
    await driver.type(`${line} input[aria-label="Qty"]`, `${BACKSPACE}4`);
    await driver.type(`${line} input[aria-label="Price"]`, '37.5');
    // 4 × 37.5, shown while writing.
    await until('the total', `return document.querySelector('[data-total="total"]').textContent.includes('150')`);
    await driver.click('.page-actions .btn-primary');

    const hash = await until<string>('the saved invoice', "return /^#\\/invoices\\/\\d+$/.test(location.hash) && location.hash");
    const invoice = await ok<{ invoiceNumber: string; total: number; customer: { name: string }; items: Array<Record<string, unknown>> }>('getInvoice', {
      invoiceId: Number(hash.split('/')[2]),
    });
    expect(invoice).toMatchObject({ invoiceNumber: number, total: 150, customer: { name: 'Desert Rose Trading' } });
    expect(invoice.items.map(({ description, quantity, unitPrice }) => [description, quantity, unitPrice])).toEqual([['Steel shelving', 4, 37.5]]);

    await driver.execute("location.hash = '#/invoices'");
    const row = await until<string>(
      'the invoice in the list',
      `return [...document.querySelectorAll('.list-card tbody tr')].map((row) => row.textContent).find((text) => text.includes('${number}'))`,
    );
    expect(row).toContain('Desert Rose Trading');
  });

  test('"-2" typed over the selected quantity gives 2: the refused minus keeps the selection', async () => {
    await driver.execute("location.hash = '#/about'");
    await driver.execute("location.hash = '#/invoices/new'");
    const line = '.line-items tbody tr:first-child';
    await until('the editor', `return document.querySelector('${line} input[aria-label="Qty"]') !== null`);
    await driver.type(`${line} input[aria-label="Description"]`, 'Cable');
    // Past the Arabic description into the quantity, which selects its "1", then the two keys as the keyboard sends them.
    await driver.keys(TAB, TAB, '-', '2');
    expect(await driver.execute<string>(`return document.querySelector('${line} input[aria-label="Qty"]').value`)).toBe('2');
  });

  test('"-50" typed over the selected payment gives 50, and Enter records it', async () => {
    const companyId = (await ok<{ activeCompanyId: number }>('loadSettings')).activeCompanyId;
    const customerId = await ok<number>('createCustomer', {
      companyId,
      customer: { name: 'Keystroke Co', nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
    });
    const draft = {
      quotationNumber: '', invoiceDate: '2026-03-01', dueDate: '', customerId, currency: 'USD', language: 'en',
      items: [{ productId: null, description: 'Service', descriptionArabic: '', quantity: 1, unitPrice: 82.44 }],
      discount: 0, taxRate: 0, notes: '', notesArabic: '',
    };
    const invoiceId = await ok<number>('createInvoice', { companyId, status: 'sent', draft });
    await leaveEditor();
    await driver.execute(`location.hash = '#/invoices/${invoiceId}'`);
    await until('the payments panel', "return [...document.querySelectorAll('.payments-panel button')].find((b) => b.textContent.includes('Record Payment'))");
    await driver.execute("[...document.querySelectorAll('.payments-panel button')].find((b) => b.textContent.includes('Record Payment')).click()");
    // The dialog puts the keyboard in the amount, its balance selected.
    await until('the amount selected', "const a = document.activeElement; return a?.closest('[role=dialog]') && a.value === '82.44' && a.selectionStart === 0 && a.selectionEnd === 5");
    await driver.keys('-', '5', '0');
    expect(await driver.execute<string>('return document.activeElement.value')).toBe('50');
    await driver.keys(ENTER);
    const payments = await waitFor('the payment', async () => {
      const list = await ok<Array<{ amount: number }>>('listPayments', { invoiceId });
      return list.length > 0 ? list : undefined;
    });
    expect(payments.map((payment) => payment.amount)).toEqual([50]);
  });

  test('removing a line leaves the keyboard on the line that took its place', async () => {
    await leaveEditor();
    await driver.execute("location.hash = '#/invoices/new'");
    await until('the editor', "return document.querySelector('.line-items tbody tr') !== null");
    for (const description of ['First', 'Second', 'Third']) {
      if (description === 'First') await driver.click('.line-items tbody tr input[aria-label="Description"]');
      else await driver.click('.line-items-footer .btn');
      await until('the new line focused', "return document.activeElement?.getAttribute('aria-label') === 'Description'");
      await driver.keys(...description);
    }
    await driver.click('.line-items tbody tr:nth-child(2) .col-remove button');
    const focused = await until<string>(
      'the focus on a line',
      "const row = document.activeElement?.closest('tr'); return row && row.querySelector('input').value + ' ' + document.activeElement.getAttribute('aria-label')",
    );
    expect(focused).toBe('Third Remove line');
  });

  test('in Arabic, date fields read year, month, day from left to right', async () => {
    await ok('saveSetting', { field: 'language', value: 'ar' });
    await leaveEditor();
    await until('the Arabic frame', "return document.documentElement.dir === 'rtl' && document.querySelector('[data-testid=frame]') !== null");
    await driver.execute("location.hash = '#/invoices/new'");
    await until('the editor', "return document.querySelector('.line-items tbody tr') !== null");
    const directions = await driver.execute<string[]>("return [...document.querySelectorAll('input[type=date]')].map((input) => getComputedStyle(input).direction)");
    expect(directions.length).toBeGreaterThan(0);
    expect(directions.every((direction) => direction === 'ltr')).toBe(true);
    await ok('saveSetting', { field: 'language', value: 'en' });
  });
});
