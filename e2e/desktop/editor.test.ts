// An invoice written in the editor of the real desktop window (WebKitGTK
// under Xvfb, driven by WebKitWebDriver) with the keyboard, then found in the
// invoice list.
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

// WebDriver's key codes.
const ENTER = '\uE007';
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
});
