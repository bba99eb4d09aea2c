// The cost of laying an invoice out as printed pages, in Chromium against
// `tallyvane --serve`: from the start of printing (the `beforeprint` event,
// which the print button also goes through) until the pages are measured,
// split and built, for invoices of growing length on A4 and on a receipt.
//
// Usage: node bench/print_layout.mjs [--smoke] [--runs N] [build-dir]
//   --smoke   the shorter invoices, one run each, to prove the benchmark still works
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { median, root, withServedApp } from './support/servedApp.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke');
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : smoke ? 1 : 15;
const build = resolve(args.filter((arg, i) => !arg.startsWith('--') && args[i - 1] !== '--runs')[0] ?? join(root, 'build'));

/** Lines per invoice, and the most a layout may take (main-thread CPU, median) before printing feels slow. */
const CASES = [
  { lines: 10, limit: 50 },
  { lines: 40, limit: 100 },
  ...(smoke ? [] : [{ lines: 200, limit: 400 }]),
];
const PAPERS = ['A4', 'receipt80'];

await withServedApp({ build }, async ({ page, origin, op, cpuMs }) => {
  const companyId = (await op('loadSettings')).activeCompanyId;
  const customerId = await op('createCustomer', {
    companyId,
    customer: {
      name: 'Mesopotamia Industrial Distribution and Logistics Company',
      nameArabic: 'شركة بلاد الرافدين للتوزيع الصناعي والخدمات اللوجستية',
      email: '', phone: '+964 781 555 0199', address: 'Warehouse 7, Industrial Zone, Basra', addressArabic: '', taxNumber: '', notes: '',
    },
  });

  console.log(`${runs} run(s) per figure${smoke ? ' (smoke)' : ''}; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);

  for (const paperSize of PAPERS) {
    await op('updateCompany', { companyId, fields: { invoiceDesign: { ...(await op('defaultDesign')), paperSize } } });
    for (const { lines, limit } of CASES) {
      const invoiceId = await op('createInvoice', {
        companyId,
        draft: {
          quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'USD', language: 'bilingual',
          items: Array.from({ length: lines }, (_, i) => ({
            key: `k${i}`, productId: null, description: `Item ${i + 1} industrial distribution equipment`,
            descriptionArabic: 'معدات توزيع صناعية للمستودعات', quantity: 2, unitPrice: 1250,
          })),
          discount: 0, taxRate: 5, notes: '', notesArabic: '',
        },
      });
      await page.goto(`${origin}/#/invoices/${invoiceId}`);
      await page.reload();
      await page.locator('.invoice-paper').waitFor();
      await page.evaluate(() => document.fonts.ready);
      // The print button lays the pages out once and records the design used.
      await page.evaluate(() => {
        window.print = () => {};
      });
      await page.getByRole('button', { name: 'Print / PDF' }).click();
      const pages = await page.locator('#print-pages > .print-page').count();
      if (pages === 0) throw new Error('the print button laid out no pages');

      const times = [];
      for (let i = 0; i < runs + 1; i++) {
        const before = await cpuMs();
        const wall = await page.evaluate(() => {
          const start = performance.now();
          window.dispatchEvent(new Event('beforeprint'));
          document.getElementById('print-pages').getBoundingClientRect();
          return performance.now() - start;
        });
        const cpu = (await cpuMs()) - before;
        if (i > 0) times.push({ wall, cpu }); // the first run warms up
      }
      const cpu = median(times.map((t) => t.cpu));
      console.log(
        `print layout, ${paperSize}, bilingual, ${lines} lines (${pages} page${pages === 1 ? '' : 's'}): ` +
          `main-thread CPU median ${cpu.toFixed(1)} ms (limit ${limit} ms, ${cpu <= limit ? 'ok' : 'OVER'}); ` +
          `wall clock median ${median(times.map((t) => t.wall)).toFixed(1)} ms`,
      );
    }
  }
});
