// The statement screen of a customer with many invoices and payments (5,000 of
// each by default, written by statement_bench), in Chromium against
// `tallyvane --serve`: from the About page to the statement drawn (this year),
// and from choosing "All time" to every entry's statement drawn (its first
// page of rows, the totals, the balance), with customerStatement's round trip
// as the page sees it. Limit: 300 ms to drawn.
//
// Usage: node bench/statement_screen.mjs [--smoke] [--runs N] [--invoices N] [build-dir]
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, root, withServedApp } from './support/servedApp.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke');
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const runs = smoke ? 1 : option('--runs', 15);
const invoices = smoke ? 50 : option('--invoices', 5000);
const build = resolve(args.filter((arg, i) => !arg.startsWith('--') && !args[i - 1]?.startsWith('--'))[0] ?? join(root, 'build'));

const recordCalls = () => {
  const plain = window.fetch.bind(window);
  window.__calls = [];
  window.fetch = async (input, init) => {
    if (!String(input).endsWith('/bridge')) return plain(input, init);
    const op = JSON.parse(String(init?.body ?? '{}')).op;
    const start = performance.now();
    const response = await plain(input, init);
    await response.clone().arrayBuffer();
    window.__calls.push({ op, ms: performance.now() - start });
    return response;
  };
};

function prepare(home) {
  const folder = join(home, 'com.tallyvane.app');
  mkdirSync(folder, { recursive: true });
  const written = spawnSync(join(build, 'bench/statement_bench'), ['write', join(folder, 'invoice.db'), String(invoices)], { stdio: 'inherit' });
  if (written.status !== 0) throw new Error('statement_bench write failed');
}

await withServedApp({ build, prepare, initScript: recordCalls }, async ({ page }) => {
  const visit = () =>
    page.evaluate(async () => {
      const settled = (test) =>
        new Promise((done) => {
          if (test()) return done();
          const watch = new MutationObserver(() => test() && (watch.disconnect(), done()));
          watch.observe(document.body, { childList: true, subtree: true, attributes: true });
        });
      const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      location.hash = '#/about';
      await settled(() => document.querySelector('.about-layout'));
      await frame();
      window.__calls = [];
      let start = performance.now();
      location.hash = '#/customers/1/statement?currency=USD';
      await settled(() => document.querySelector('.statement[data-period]'));
      await frame();
      const opened = { total: performance.now() - start, calls: window.__calls };
      const select = document.querySelector('.period-field select');
      window.__calls = [];
      start = performance.now();
      select.value = 'allTime';
      select.dispatchEvent(new Event('change', { bubbles: true }));
      await settled(() => document.querySelector('.statement[data-period="… – … USD"] .data-table tbody tr'));
      await frame();
      const all = { total: performance.now() - start, calls: window.__calls, rows: document.querySelectorAll('.statement .data-table tbody tr').length };
      return { opened, all };
    });

  console.log(`customer 1: ${invoices} invoices and as many payments, ${runs} run(s)${smoke ? ' (smoke)' : ''}`);
  await visit(); // warm the caches of the page and of SQLite
  const opened = [], all = [], ops = [];
  for (let i = 0; i < runs; i++) {
    const result = await visit();
    opened.push(result.opened.total);
    all.push(result.all.total);
    const call = result.all.calls.find((c) => c.op === 'customerStatement');
    if (!call) throw new Error('customerStatement was not called');
    ops.push(call.ms);
  }
  const verdict = (value) => (value <= 300 ? 'ok' : 'OVER');
  console.log(`statement, navigation to drawn (this year): ${median(opened).toFixed(1)} ms (limit 300, ${verdict(median(opened))})`);
  console.log(
    `statement, "All time" to drawn: ${median(all).toFixed(1)} ms (limit 300, ${verdict(median(all))}); ` +
      `customerStatement round trip ${median(ops).toFixed(1)} ms; max ${Math.max(...all).toFixed(1)} ms`,
  );
});
