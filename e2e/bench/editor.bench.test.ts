// Editor timings in Chromium against the browser host, taken inside the page
// with performance marks (the time Playwright's round trips take is left out):
//  - opening /invoices/:id/edit of a 50-line invoice to a usable editor (lines
//    drawn, customers and products read);
//  - one keystroke in a line of a 200-line draft to the updated totals (<= 16 ms);
//  - one keystroke in the customer picker with 10,000 customers to the filtered list (<= 50 ms).
// With TALLYVANE_BENCH_DB (a database written by bench/generate_data) it runs
// BENCH_RUNS times (default 20) on a copy of it and prints the figures; without,
// it runs once on a small generated database so that it cannot rot.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { launchBrowser, op, openApp, serve, type ServedApp } from '../support/app';

const source = process.env.TALLYVANE_BENCH_DB;
const runs = source ? Number(process.env.BENCH_RUNS ?? 20) : 1;
const generator = resolve(__dirname, '../../build/bench/generate_data');

let home: string;
let app: ServedApp;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  home = mkdtempSync(join(tmpdir(), 'tallyvane-bench-'));
  const folder = join(home, 'com.tallyvane.app');
  mkdirSync(folder);
  const file = join(folder, 'invoice.db');
  if (source) copyFileSync(source, file);
  else execFileSync(generator, [file, '200'], { stdio: 'ignore' });
  app = await serve(home);
  browser = await launchBrowser();
  page = await openApp(browser, app);
  await page.getByTestId('frame').waitFor();
}, 600_000);

afterAll(async () => {
  await browser?.close();
  await app?.stop();
  rmSync(home, { recursive: true, force: true });
});

/** A stored invoice of company 1 with `count` lines; resolves to its id. */
async function invoiceWithLines(count: number): Promise<number> {
  const [customer] = await op<Array<{ id: number }>>(page, 'listCustomers', { companyId: 1 });
  const items = Array.from({ length: count }, (_, i) => ({
    key: String(i), productId: null, description: `Line ${i + 1}`, descriptionArabic: `بند ${i + 1}`, quantity: 1 + (i % 7), unitPrice: 10.25 + i,
  }));
  const draft = {
    quotationNumber: '', invoiceDate: '2026-12-01', dueDate: '', customerId: customer.id, currency: 'USD', language: 'en',
    items, discount: 5, taxRate: 15, notes: '', notesArabic: '',
  };
  return op<number>(page, 'createInvoice', { draft, companyId: 1 });
}

/** Milliseconds from setting the address to the editor at `path` holding `lines` lines, its customers and products read. */
function openTiming(path: string, lines: number): Promise<number> {
  return page.evaluate(
    ([to, count]) =>
      new Promise<number>((done) => {
        const start = performance.now();
        window.location.hash = to;
        const ready = () => {
          const drawn = document.querySelectorAll('.line-items tbody tr').length === count;
          const customer = document.querySelector<HTMLInputElement>('input[role="combobox"]');
          const products = document.querySelector('.product-picker');
          if (drawn && customer?.value && products) done(performance.now() - start);
          else requestAnimationFrame(ready);
        };
        ready();
      }),
    [path, lines] as const,
  );
}

/**
 * Arms the page to time the next key pressed in `field` until `watched`
 * changes: resolves to [the DOM updated, the next frame] in milliseconds.
 */
async function armKeystroke(field: string, watched: string): Promise<void> {
  await page.evaluate(
    ([fieldSelector, watchedSelector]) => {
      const input = document.querySelector(fieldSelector)!;
      const w = window as unknown as { keystroke: Promise<[number, number]> };
      w.keystroke = new Promise((done) => {
        input.addEventListener(
          'keydown',
          (event) => {
            const start = event.timeStamp;
            const observer = new MutationObserver(() => {
              observer.disconnect();
              const updated = performance.now() - start;
              requestAnimationFrame(() => done([updated, performance.now() - start]));
            });
            observer.observe(document.querySelector(watchedSelector)!, { subtree: true, childList: true, characterData: true });
          },
          { once: true, capture: true },
        );
      });
    },
    [field, watched] as const,
  );
}

const keystroke = () => page.evaluate(() => (window as unknown as { keystroke: Promise<[number, number]> }).keystroke);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const worst = (values: number[]) => Math.max(...values);
const report = (name: string, values: number[], limit?: number) =>
  console.log(
    `${name}: median ${median(values).toFixed(1)} ms, worst ${worst(values).toFixed(1)} ms over ${values.length} runs` +
      (limit === undefined ? '' : ` (limit ${limit} ms)`),
  );

test('editor timings', async () => {
  const fifty = await invoiceWithLines(50);
  const opening: number[] = [];
  for (let i = 0; i < runs; i++) {
    opening.push(await openTiming(`/invoices/${fifty}/edit`, 50));
    await page.evaluate(() => (window.location.hash = '/about'));
    await page.getByRole('heading', { name: 'About' }).first().waitFor();
  }

  const twoHundred = await invoiceWithLines(200);
  await openTiming(`/invoices/${twoHundred}/edit`, 200);
  const quantity = '.line-items tbody tr:nth-child(100) input[aria-label="Qty"]';
  await page.locator(quantity).click();
  await page.keyboard.press('End');
  const typing: Array<[number, number]> = [];
  for (let i = 0; i < runs; i++) {
    await armKeystroke(quantity, '[data-total="total"]');
    await page.keyboard.press(i % 2 === 0 ? '7' : 'Backspace');
    typing.push(await keystroke());
  }

  // Leaving the changed draft asks first: say yes.
  await page.evaluate(() => (window.location.hash = '/invoices/new'));
  await page.getByRole('button', { name: 'Confirm' }).click();
  await page.locator('.line-items tbody tr').first().waitFor();
  const customers = (await op<unknown[]>(page, 'listCustomers', { companyId: 1 })).length;
  const picker = page.getByRole('combobox', { name: 'Customer' });
  await expect.poll(() => page.evaluate(() => document.querySelector('.product-picker') !== null)).toBe(true);
  const filtering: Array<[number, number]> = [];
  for (let i = 0; i < runs; i++) {
    await picker.click();
    for (const key of ['t', 'r', 'a', 'd', '1']) {
      await armKeystroke('input[role="combobox"]', '[role="listbox"]');
      await page.keyboard.press(key);
      filtering.push(await keystroke());
    }
    await page.keyboard.press('Escape');
    await picker.blur();
  }

  for (const figure of [...opening, ...typing.flat(), ...filtering.flat()]) expect(figure).toBeGreaterThanOrEqual(0);
  console.log(`${customers} customers in company 1`);
  report('open a 50-line invoice in the editor', opening);
  report('keystroke in a 200-line draft to updated totals (DOM)', typing.map(([dom]) => dom), 16);
  report('keystroke in a 200-line draft to updated totals (next frame)', typing.map(([, frame]) => frame), 16);
  report('keystroke in the customer picker to the filtered list (DOM)', filtering.map(([dom]) => dom), 50);
  report('keystroke in the customer picker to the filtered list (next frame)', filtering.map(([, frame]) => frame), 50);
}, 900_000);
