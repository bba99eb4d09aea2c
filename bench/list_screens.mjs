// Whole-screen timing in Chromium against `tallyvane --serve` on a generated
// database: from a navigation to the invoice list (first page), the dashboard
// and the reports until they are drawn, and from a change of the reports' year
// until it is redrawn, with the round trip of the operation each screen waits
// for, measured in the page.
//
// Usage: node bench/list_screens.mjs [--smoke] [--runs N] [--invoices N] [build-dir]
//   --smoke   a small database and one run, to prove the benchmark still works
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { median, withServedApp } from './support/servedApp.mjs';
import { benchArgs, pageTimingScript } from './support/screenTiming.mjs';

const { smoke, option, build } = benchArgs();
const runs = option('--runs', smoke ? 1 : 15);
const invoices = option('--invoices', smoke ? 300 : 100_000);

/** What is timed: the screen, the operation it waits for, and what shows it drawn. */
const screens = [
  { name: 'invoice list, first page', path: '/invoices', op: 'queryInvoices', drawn: '.list-card tbody tr', limit: 150, opLimit: 30 },
  { name: 'dashboard', path: '/', op: 'dashboardFigures', drawn: '.recent-invoices tbody tr', limit: 150, opLimit: 50 },
  { name: 'reports', path: '/reports', op: 'computeReportFigures', drawn: '.reports[data-period]', limit: 150, opLimit: 100 },
  // Timed from the change of the year select, once the screen shows the current year.
  {
    name: 'reports, year change',
    path: '/reports',
    op: 'computeReportFigures',
    drawn: '.reports[data-period]',
    change: { select: '.page-actions select', drawn: '.reports[data-period^="{value} "]' },
    limit: 150,
    opLimit: 100,
  },
];

/** A data folder holding a generated database of `invoices` invoices. */
function generate(home) {
  const folder = join(home, 'com.tallyvane.app');
  mkdirSync(folder, { recursive: true });
  const generated = spawnSync(join(build, 'bench/generate_data'), [join(folder, 'invoice.db'), String(invoices)], { stdio: 'inherit' });
  if (generated.status !== 0) throw new Error('generate_data failed');
}

await withServedApp({ build, prepare: generate, initScript: pageTimingScript }, async ({ page }) => {
  /**
   * Navigates from the About page to `screen` and resolves once its rows are in a drawn frame; with `change`,
   * then picks the select's second choice and times that instead.
   */
  const visit = (screen) =>
    page.evaluate(async ({ path, drawn, change }) => {
      const settled = window.__settled;
      location.hash = '#/about';
      await settled(() => document.querySelector('.about-layout'));
      await window.__drawn();
      window.__calls = [];
      let start = performance.now();
      location.hash = `#${path}`;
      await settled(() => document.querySelector(drawn));
      if (change) {
        const select = document.querySelector(change.select);
        await settled(() => select.options.length > 1);
        const value = select.options[1].value;
        window.__calls = [];
        start = performance.now();
        select.value = value;
        select.dispatchEvent(new Event('change', { bubbles: true }));
        await settled(() => document.querySelector(change.drawn.replace('{value}', value)));
      }
      await window.__drawn(); // the frame that shows the rows
      return { total: performance.now() - start, calls: window.__calls };
    }, screen);

  console.log(`${invoices} invoices generated, ${runs} run(s) per screen${smoke ? ' (smoke)' : ''}`);
  let over = false;
  for (const screen of screens) {
    await visit(screen); // warm the caches of the page and of SQLite
    const totals = [];
    const ops = [];
    for (let i = 0; i < runs; i++) {
      const { total, calls } = await visit(screen);
      const call = calls.find((c) => c.op === screen.op);
      if (!call) throw new Error(`${screen.name}: ${screen.op} was not called`);
      totals.push(total);
      ops.push(call.ms);
    }
    const shown = median(totals);
    const op = median(ops);
    const verdict = (value, limit) => (value <= limit ? 'ok' : ((over = true), 'OVER'));
    console.log(
      `${screen.name}: navigation to drawn ${shown.toFixed(1)} ms (limit ${screen.limit}, ${verdict(shown, screen.limit)}); ` +
        `${screen.op} round trip ${op.toFixed(1)} ms (limit ${screen.opLimit}, ${verdict(op, screen.opLimit)}); ` +
        `max ${Math.max(...totals).toFixed(1)} ms`,
    );
  }
  if (over && !smoke) console.log('Some figures are over their limits (a busy machine? compare the load average).');
});
