// The statement screen of a customer with many invoices and payments (5,000 of
// each by default, written by statement_bench), in Chromium against
// `tallyvane --serve`: from the About page to the statement drawn (this year),
// and from choosing "All time" to its first page of rows, the totals and the
// balance drawn, with customerStatement's round trip as the page sees it and
// the page's main-thread CPU time. Beside them, in the same run, the round
// trip of the whole all-time statement (every entry: what printing fetches).
// Limit: 300 ms to drawn.
//
// Usage: node bench/statement_screen.mjs [--smoke] [--runs N] [--invoices N] [build-dir]
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { median, withServedApp } from './support/servedApp.mjs';
import { benchArgs, pageTimingScript } from './support/screenTiming.mjs';

const { smoke, option, build } = benchArgs();
const runs = smoke ? 1 : option('--runs', 15);
const invoices = smoke ? 50 : option('--invoices', 5000);

function prepare(home) {
  const folder = join(home, 'com.tallyvane.app');
  mkdirSync(folder, { recursive: true });
  const written = spawnSync(join(build, 'bench/statement_bench'), ['write', join(folder, 'invoice.db'), String(invoices)], { stdio: 'inherit' });
  if (written.status !== 0) throw new Error('statement_bench write failed');
}

await withServedApp({ build, prepare, initScript: pageTimingScript }, async ({ page, cpuMs }) => {
  const visit = () =>
    page.evaluate(async () => {
      const settled = window.__settled;
      location.hash = '#/about';
      await settled(() => document.querySelector('.about-layout'));
      await window.__drawn();
      window.__calls = [];
      let start = performance.now();
      location.hash = '#/customers/1/statement?currency=USD';
      await settled(() => document.querySelector('.statement[data-period]'));
      await window.__drawn();
      const opened = { total: performance.now() - start, calls: window.__calls };
      const select = document.querySelector('.period-field select');
      window.__calls = [];
      start = performance.now();
      select.value = 'allTime';
      select.dispatchEvent(new Event('change', { bubbles: true }));
      await settled(() => document.querySelector('.statement[data-period="… – … USD"] .data-table tbody tr'));
      await window.__drawn();
      return { opened, all: { total: performance.now() - start, calls: window.__calls } };
    });

  console.log(`customer 1: ${invoices} invoices and as many payments, ${runs} run(s)${smoke ? ' (smoke)' : ''}`);
  await visit(); // warm the caches of the page and of SQLite
  const opened = [], all = [], ops = [], cpu = [], whole = [];
  for (let i = 0; i < runs; i++) {
    const before = await cpuMs();
    const result = await visit();
    cpu.push((await cpuMs()) - before);
    opened.push(result.opened.total);
    all.push(result.all.total);
    const call = result.all.calls.find((c) => c.op === 'customerStatement');
    if (!call) throw new Error('customerStatement was not called');
    ops.push(call.ms);
    const reference = await page.evaluate(async () => {
      window.__calls = [];
      const body = JSON.stringify({ op: 'customerStatement', args: { customerId: 1, currency: 'USD' } });
      const { result } = await fetch('/bridge', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body }).then((r) => r.json());
      return { ms: window.__calls[0].ms, complete: result.entries.length === result.entryCount };
    });
    if (!reference.complete) throw new Error('the whole statement lacks entries');
    whole.push(reference.ms);
  }
  const verdict = (value) => (value <= 300 ? 'ok' : 'OVER');
  console.log(`statement, navigation to drawn (this year): ${median(opened).toFixed(1)} ms (limit 300, ${verdict(median(opened))})`);
  console.log(
    `statement, "All time" to drawn: ${median(all).toFixed(1)} ms (limit 300, ${verdict(median(all))}); ` +
      `customerStatement round trip ${median(ops).toFixed(1)} ms; max ${Math.max(...all).toFixed(1)} ms; ` +
      `main-thread CPU of both ${median(cpu).toFixed(1)} ms`,
  );
  console.log(`reference: the whole all-time statement's round trip ${median(whole).toFixed(1)} ms`);
});
