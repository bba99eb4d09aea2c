// The cost of laying an invoice out as printed pages, in both engines on the
// same documents in the same run: Chromium against `tallyvane --serve`, and
// the desktop window (WebKitGTK) under a private Xvfb. Timed from the start of
// printing (the `beforeprint` event, which the print button also goes
// through) until the pages are measured, split and built, for invoices of
// growing length on A4 and on a receipt.
//
// Usage: node bench/print_layout.mjs [--smoke] [--runs N] [build-dir]
//   --smoke   the shortest invoice, one run each, to prove the benchmark still works
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { withDesktopApp } from './support/desktopApp.mjs';
import { median, root, withServedApp } from './support/servedApp.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke');
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : smoke ? 1 : 9;
const build = resolve(args.filter((arg, i) => !arg.startsWith('--') && args[i - 1] !== '--runs')[0] ?? join(root, 'build'));

/** Lines per invoice. The 150-line one has its limits: 0.5 s in the desktop and at most twice Chromium's time. */
const LINES = smoke ? [10] : [10, 40, 150];
const PAPERS = ['A4', 'receipt80'];
const DESKTOP_LIMIT_MS = 500;

const customer = {
  name: 'Mesopotamia Industrial Distribution and Logistics Company',
  nameArabic: 'شركة بلاد الرافدين للتوزيع الصناعي والخدمات اللوجستية',
  email: '', phone: '+964 781 555 0199', address: 'Warehouse 7, Industrial Zone, Basra', addressArabic: '', taxNumber: '', notes: '',
};
const draft = (customerId, lines) => ({
  quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'USD', language: 'bilingual',
  items: Array.from({ length: lines }, (_, i) => ({
    key: `k${i}`, productId: null, description: `Item ${i + 1} industrial distribution equipment`,
    descriptionArabic: 'معدات توزيع صناعية للمستودعات', quantity: 2, unitPrice: 1250,
  })),
  discount: 0, taxRate: 5, notes: '', notesArabic: '',
});

/** Times `runs` layouts after a warm-up one, in the page's own clock: the wall time the user waits. */
const TIMING = `const times = [];
  for (let i = 0; i <= ${runs}; i++) {
    const start = performance.now();
    window.dispatchEvent(new Event('beforeprint'));
    document.getElementById('print-pages').getBoundingClientRect();
    if (i > 0) times.push(performance.now() - start);
  }
  return { times, pages: document.querySelectorAll('#print-pages > .print-page').length };`;

/**
 * Makes each invoice in one engine, shows it, presses Print / PDF (the dialog
 * itself not wanted) and times the layout: { `${paper}/${lines}`: { ms, pages } }.
 */
async function timeEngine({ op, evaluate, show }) {
  const companyId = (await op('loadSettings')).activeCompanyId;
  const customerId = await op('createCustomer', { companyId, customer });
  const figures = {};
  for (const paperSize of PAPERS) {
    await op('updateCompany', { companyId, fields: { invoiceDesign: { ...(await op('defaultDesign')), paperSize } } });
    for (const lines of LINES) {
      const invoiceId = await op('createInvoice', { companyId, draft: draft(customerId, lines) });
      const { invoiceNumber } = await op('getInvoice', { invoiceId });
      await show(invoiceId, invoiceNumber);
      await evaluate("window.print = () => {}; document.querySelector('.page-actions .btn-primary').click();");
      const { times, pages } = await evaluate(TIMING);
      if (pages === 0) throw new Error('the print button laid out no pages');
      figures[`${paperSize}/${lines}`] = { ms: median(times), pages };
    }
  }
  return figures;
}

const paperSelector = (number) => `#root .invoice-paper[data-number="${number}"]`;

const chromium = await withServedApp({ build }, ({ page, origin, op }) =>
  timeEngine({
    op,
    evaluate: (body) => page.evaluate(`(() => { ${body} })()`),
    async show(id, number) {
      await page.goto(`${origin}/#/invoices/${id}`);
      await page.locator(paperSelector(number)).waitFor();
      await page.evaluate(() => document.fonts.ready);
    },
  }),
);

const desktop = await withDesktopApp({ build }, ({ op, evaluate, waitFor }) =>
  timeEngine({
    op,
    evaluate,
    async show(id, number) {
      await evaluate(`location.hash = '#/invoices/${id}'`);
      await waitFor('the paper', async () =>
        (await evaluate(`return document.querySelector('${paperSelector(number)}') !== null
          && document.querySelector('.page-actions .btn-primary') !== null && document.fonts.status === 'loaded'`)) || undefined,
      );
    },
  }),
);

console.log(`${runs} run(s) per figure${smoke ? ' (smoke)' : ''}, wall clock medians in each page's clock; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
for (const key of Object.keys(chromium)) {
  const [paper, lines] = key.split('/');
  const c = chromium[key];
  const d = desktop[key];
  const ratio = d.ms / c.ms;
  const limits = lines === '150' ? ` (limits ${DESKTOP_LIMIT_MS} ms and 2×: ${d.ms <= DESKTOP_LIMIT_MS && ratio <= 2 ? 'ok' : 'OVER'})` : '';
  console.log(
    `print layout, ${paper}, bilingual, ${lines} lines (${c.pages}/${d.pages} pages): desktop ${d.ms.toFixed(1)} ms ` +
      `beside Chromium ${c.ms.toFixed(1)} ms = ${ratio.toFixed(2)}×${limits}`,
  );
}
