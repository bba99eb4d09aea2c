// The invoice editor's responsiveness in Chromium against `tallyvane --serve`
// on generate_data's database (its first company has 10,000 customers and
// 10,000 products): opening the edit of a 50-line invoice until it can be
// written in (and until its pickers have their first pages), one keystroke in a line of a 200-line draft until the totals
// are updated and the next frame drawn, and one keystroke in the customer
// picker until the filtered list is drawn.
//
// Usage: node bench/invoice_editor.mjs [--smoke] [--runs N] [--invoices N] [build-dir]
//   --smoke   a small database and one run of each, to prove the benchmark still works
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { median, root, withServedApp } from './support/servedApp.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const smoke = args.includes('--smoke');
const runs = option('--runs', smoke ? 1 : 20);
const invoices = option('--invoices', smoke ? 200 : 100_000);
const build = resolve(args.filter((arg, i) => !arg.startsWith('--') && !args[i - 1]?.startsWith('--'))[0] ?? join(root, 'build'));

const LIMITS = { keystroke: 16, picker: 50 };

const generate = (home) => {
  const folder = join(home, 'com.tallyvane.app');
  mkdirSync(folder, { recursive: true });
  const generated = spawnSync(join(build, 'bench/generate_data'), [join(folder, 'invoice.db'), String(invoices)], { stdio: 'inherit' });
  if (generated.status !== 0) throw new Error('generate_data failed');
};

await withServedApp({ build, prepare: generate }, async ({ page, origin, op, cpuMs }) => {
  // A busy machine may be many times slower than a quiet one: wait long, never forever.
  page.setDefaultTimeout(120_000);
  const companyId = 1; // the generated company with years of data
  await op('saveSetting', { field: 'activeCompanyId', value: companyId });
  const customers = await op('queryCustomers', { companyId, search: '', page: 1, pageSize: 1 });
  const [customer] = customers.rows;
  const stored = async (lineCount) =>
    op('createInvoice', {
      companyId,
      draft: {
        quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId: customer.id, currency: 'USD', language: 'en',
        items: Array.from({ length: lineCount }, (_, i) => ({
          key: `k${i}`, productId: null, description: `Item ${i + 1}`, descriptionArabic: 'كراسي مكتب', quantity: 1 + (i % 5), unitPrice: 12.5,
        })),
        discount: 0, taxRate: 5, notes: '', notesArabic: '',
      },
    });
  const fiftyLines = await stored(50);
  const twoHundredLines = await stored(200);
  await page.addInitScript(() => {
    // Resolves in the first frame in which `test()` holds; fails after two minutes, naming `what`.
    window.benchUntil = (what, test) =>
      new Promise((done, fail) => {
        const end = performance.now() + 120_000;
        const check = () => {
          if (test()) return done();
          if (performance.now() > end) return fail(new Error(`${what}: not seen within two minutes`));
          requestAnimationFrame(check);
        };
        check();
      });
  });

  /** Shows `path` in a freshly loaded app, so no draft of an earlier step is left to ask about. */
  const openFresh = async (path, ready = '.line-items tbody tr') => {
    await page.goto(`${origin}/#${path}`);
    await page.reload();
    await page.locator(ready).first().waitFor();
  };

  const verdict = (value, limit) => (limit === undefined ? 'no limit set' : `limit ${limit} ms, ${value <= limit ? 'ok' : 'OVER'}`);
  const report = (name, times, limit) => {
    const wall = median(times.map((t) => t.wall));
    const cpu = times[0].cpu === undefined ? '' : `; main-thread CPU median ${median(times.map((t) => t.cpu)).toFixed(1)} ms`;
    console.log(`${name}: median ${wall.toFixed(1)} ms (${verdict(wall, limit)}), max ${Math.max(...times.map((t) => t.wall)).toFixed(1)} ms${cpu}`);
  };
  console.log(`${invoices} invoices generated, ${runs} run(s) per figure${smoke ? ' (smoke)' : ''}; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);

  // ---- Opening a stored invoice to a usable editor ----------------------------------------------
  await openFresh('/about', '.about-layout');
  const opened = [];
  const filled = [];
  for (let i = 0; i < runs + 1; i++) {
    const before = await cpuMs();
    const [wall, full] = await page.evaluate(async (id) => {
      location.hash = '#/about';
      await benchUntil('the About page', () => document.querySelector('.about-layout'));
      await new Promise((done) => requestAnimationFrame(() => done()));
      const start = performance.now();
      location.hash = `#/invoices/${id}/edit`;
      // Usable: every line is there and the customer is shown chosen (a value set without a DOM mutation, hence the frames).
      await benchUntil(
        'the editor of the 50-line invoice',
        () =>
          document.querySelectorAll('.line-items tbody tr').length === 50 &&
          document.querySelector('.picker-input[aria-label="Customer"]')?.value,
      );
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      const usable = performance.now() - start;
      // The pickers read their first pages in the background (the products' shows their picker); the
      // next run starts once they have, so it does not queue behind this one's pages.
      await benchUntil('the product picker', () => document.querySelector('.product-picker'));
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return [usable, performance.now() - start];
    }, fiftyLines);
    if (i > 0) {
      // the first run warms up
      opened.push({ wall });
      filled.push({ wall: full, cpu: (await cpuMs()) - before });
    }
  }
  report('opening /invoices/:id/edit of a 50-line invoice, to a usable editor', opened, undefined);
  report('opening /invoices/:id/edit of a 50-line invoice, until its pickers hold their first pages', filled, undefined);

  /**
   * Presses each of `keys` in the focused field and times it in the page, from
   * the keydown until the frame after `watched` (a selector) has changed.
   */
  const timeKeys = async (keys, watched) => {
    const times = [];
    for (const [i, key] of keys.entries()) {
      await page.evaluate((selector) => {
        window.__keyTime = new Promise((done, fail) => {
          let start;
          addEventListener('keydown', () => (start = performance.now()), { capture: true, once: true });
          const watch = new MutationObserver(() => {
            watch.disconnect();
            clearTimeout(late);
            requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
          });
          watch.observe(document.querySelector(selector), { childList: true, subtree: true, characterData: true, attributes: true });
          const late = setTimeout(() => (watch.disconnect(), fail(new Error(`${selector}: no change within two minutes of the key`))), 120_000);
        });
      }, watched);
      const before = await cpuMs();
      await page.keyboard.press(key);
      const wall = await page.evaluate(() => window.__keyTime);
      if (i > 1) times.push({ wall, cpu: (await cpuMs()) - before }); // the first two warm up
    }
    return times;
  };
  // Every key undoes the one before, so the field returns to where it started.
  const alternate = (a, b) => Array.from({ length: 2 * runs + 2 }, (_, i) => (i % 2 ? b : a));

  // ---- One keystroke in a line of a 200-line draft, to updated totals -------------------------
  await openFresh(`/invoices/${twoHundredLines}/edit`);
  await page.waitForFunction(() => document.querySelectorAll('.line-items tbody tr').length === 200);
  const quantity = page.locator('.line-items tbody tr').nth(99).getByLabel('Qty');
  await quantity.click();
  await quantity.press('End');
  report(
    'one keystroke in a line of a 200-line draft, to the totals updated and the next frame',
    await timeKeys(alternate('2', 'Backspace'), '[data-total="total"]'),
    LIMITS.keystroke,
  );

  // ---- One keystroke in the customer picker with 10,000 customers -------------------------------
  await openFresh('/invoices/new');
  const picker = page.getByRole('combobox', { name: 'Customer' });
  await picker.click();
  await page.getByRole('listbox').waitFor();
  report(
    `one keystroke in the customer picker (${customers.totalAll} customers), to the filtered list drawn`,
    await timeKeys(alternate('a', 'Backspace'), '.editor-header .picker'),
    LIMITS.picker,
  );
});
