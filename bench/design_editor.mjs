// The design editor's responsiveness in Chromium against `tallyvane --serve`:
// a control change until the preview is redrawn and laid out (the editor's
// sample, and a 10-line A4 invoice whose print language changes), background
// removal of a 600 × 600 picture until the new picture is shown, and long
// tasks while the stamp is dragged across the preview.
//
// Usage: node bench/design_editor.mjs [--smoke] [--runs N] [build-dir]
//   --smoke   one run of each, to prove the benchmark still works
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { median, root, withServedApp } from './support/servedApp.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke');
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : smoke ? 1 : 20;
const build = resolve(args.filter((arg, i) => !arg.startsWith('--') && args[i - 1] !== '--runs')[0] ?? join(root, 'build'));

const LIMITS = { redraw: 16, removal: 150, longTask: 50 };

await withServedApp({ build }, async ({ page, origin, op, cpuMs }) => {
  const companyId = (await op('loadSettings')).activeCompanyId;
  await op('updateCompany', { companyId, fields: { companyName: 'Tigris Trading Co.', companyNameArabic: 'شركة دجلة' } });

  /** Wall-clock and main-thread CPU milliseconds of `act`, which runs in the page and resolves when done. */
  const timed = async (act) => {
    const before = await cpuMs();
    const wall = await act();
    return { wall, cpu: (await cpuMs()) - before };
  };

  /**
   * Runs `change(i)` in the page and times it until the element `paper` has
   * changed, is laid out again and the next frame is drawn.
   */
  const timeRedraws = async (paperSelector, changeSource, count) => {
    const times = [];
    for (let i = 0; i < count + 1; i++) {
      const time = await timed(() =>
        page.evaluate(
          async ({ paperSelector, changeSource, i }) => {
            const paper = document.querySelector(paperSelector);
            const redrawn = new Promise((done) => {
              const watch = new MutationObserver(() => {
                watch.disconnect();
                document.querySelector(paperSelector).getBoundingClientRect();
                done(performance.now());
              });
              watch.observe(paper.parentElement, { attributes: true, childList: true, subtree: true, characterData: true });
            });
            const start = performance.now();
            new Function('i', changeSource)(i);
            const end = await redrawn;
            await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
            return end - start;
          },
          { paperSelector, changeSource, i },
        ),
      );
      if (i > 0) times.push(time); // the first run warms up
    }
    return times;
  };

  const verdict = (value, limit) => (value <= limit ? 'ok' : 'OVER');
  const report = (name, times, limit) => {
    const cpu = median(times.map((t) => t.cpu));
    console.log(
      `${name}: main-thread CPU median ${cpu.toFixed(1)} ms (limit ${limit} ms, ${verdict(cpu, limit)}); ` +
        `wall clock median ${median(times.map((t) => t.wall)).toFixed(1)} ms, max ${Math.max(...times.map((t) => t.wall)).toFixed(1)} ms`,
    );
  };
  console.log(`${runs} run(s) per figure${smoke ? ' (smoke)' : ''}; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);

  // ---- Control change to redrawn preview -------------------------------------
  await page.goto(`${origin}/#/settings?tab=design`);
  await page.locator('.design-preview .invoice-paper').waitFor();
  await page.evaluate(() => document.fonts.ready);
  const selectChange = (label, values) => `
    const field = [...document.querySelectorAll('.design-controls label.field')]
      .find((f) => f.querySelector('.field-label')?.textContent === ${JSON.stringify(label)});
    const select = field.querySelector('select');
    select.value = ${JSON.stringify(values)}[i % 2];
    select.dispatchEvent(new Event('change', { bubbles: true }));`;
  const controls = [
    ['table header', selectChange('Table header', ['filled', 'light'])],
    ['header layout', selectChange('Header layout', ['centered', 'split'])],
    ['text size', selectChange('Text size', ['large', 'medium'])],
    ['accent swatch', `document.querySelectorAll('.design-controls .swatch:not(.swatch-custom)')[i % 2 ? 0 : 5].click();`],
  ];
  const editorTimes = [];
  for (const [, source] of controls) editorTimes.push(...(await timeRedraws('.design-preview .invoice-paper', source, runs)));
  report('design editor: control change to redrawn preview (A4 sample)', editorTimes, LIMITS.redraw);

  const customerId = await op('createCustomer', {
    companyId,
    customer: { name: 'ACME', nameArabic: 'أكمي', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
  });
  const invoiceId = await op('createInvoice', {
    companyId,
    draft: {
      quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'USD', language: 'en',
      items: Array.from({ length: 10 }, (_, i) => ({
        key: `k${i}`, productId: null, description: `Item ${i + 1}`, descriptionArabic: 'كراسي مكتب', quantity: i + 1, unitPrice: 12.5,
      })),
      discount: 0, taxRate: 5, notes: 'Thank you', notesArabic: '',
    },
  });
  await page.goto(`${origin}/#/invoices/${invoiceId}`);
  await page.locator('.invoice-paper').waitFor();
  const languageChange = `
    const select = [...document.querySelectorAll('select')].find((s) => s.getAttribute('aria-label') === 'Print language')
      ?? [...document.querySelectorAll('label.field')].find((f) => f.textContent.includes('Print language')).querySelector('select');
    select.value = ['bilingual', 'en'][i % 2];
    select.dispatchEvent(new Event('change', { bubbles: true }));`;
  report('invoice view: print language change to redrawn page (A4, 10 lines)', await timeRedraws('.invoice-paper', languageChange, runs * 2), LIMITS.redraw);

  // ---- Background removal ---------------------------------------------------------
  await op('updateCompany', {
    companyId,
    fields: { invoiceDesign: { ...(await op('defaultDesign')), showCompanyStamp: true } },
  });
  await page.goto(`${origin}/#/settings?tab=design`);
  await page.reload();
  const stampField = page.locator('.image-field', { hasText: 'Stamp image' });
  await stampField.waitFor();
  await page.getByLabel('Remove white background from uploaded images (for scans)').uncheck();
  // A 600 × 600 photo of a stamp on cream paper, with some grain.
  const photo = await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 600;
    const context = canvas.getContext('2d');
    const pixels = context.createImageData(600, 600);
    for (let at = 0; at < pixels.data.length; at += 4) {
      const grain = (Math.random() * 12) | 0;
      pixels.data.set([238 - grain, 232 - grain, 215 - grain, 255], at);
    }
    context.putImageData(pixels, 0, 0);
    context.strokeStyle = '#1e3a8a';
    context.lineWidth = 22;
    context.beginPath();
    context.arc(300, 300, 230, 0, Math.PI * 2);
    context.stroke();
    context.font = 'bold 80px sans-serif';
    context.fillStyle = '#1e3a8a';
    context.fillText('PAID', 200, 330);
    return canvas.toDataURL('image/png');
  });
  await stampField.locator('input[type=file]').setInputFiles({
    name: 'stamp.png',
    mimeType: 'image/png',
    buffer: Buffer.from(photo.slice(photo.indexOf(',') + 1), 'base64'),
  });
  await stampField.locator('.logo-preview img').waitFor();
  /** Times `act` until the field shows a new picture. */
  const timeNewPicture = (actSource) =>
    timed(() => page.evaluate(async (actSource) => {
      const field = [...document.querySelectorAll('.image-field')].find((f) => f.textContent.includes('Stamp image'));
      const before = field.querySelector('.logo-preview img').getAttribute('src');
      const shown = new Promise((done) => {
        const watch = new MutationObserver(() => {
          if (field.querySelector('.logo-preview img').getAttribute('src') === before) return;
          watch.disconnect();
          done(performance.now());
        });
        watch.observe(field, { attributes: true, subtree: true });
      });
      const start = performance.now();
      new Function('field', actSource)(field);
      return (await shown) - start;
    }, actSource));
  const removals = [
    await timeNewPicture(`[...field.querySelectorAll('button')].find((b) => b.textContent === 'Remove background').click();`),
  ];
  for (let i = 0; i < runs; i++) {
    removals.push(
      await timeNewPicture(`const slider = field.querySelector('input[type=range]');
        slider.value = String(${i % 2 ? 35 : 60});
        slider.dispatchEvent(new Event('input', { bubbles: true }));`),
    );
  }
  report('background removal of a 600 × 600 picture, to the new picture shown', removals, LIMITS.removal);

  // ---- Dragging the stamp ---------------------------------------------------------------
  await page.getByLabel('Stamp placement').selectOption('free');
  const stamp = page.locator('.design-preview .doc-stamp-free');
  await stamp.waitFor();
  await page.evaluate(() => {
    window.__longTasks = [];
    window.__frames = 0;
    new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask' });
    const count = () => {
      window.__frames++;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const box = await stamp.boundingBox();
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const dragStart = Date.now();
  const cpuBefore = await cpuMs();
  const frames0 = await page.evaluate(() => window.__frames);
  let moves = 0;
  for (let pass = 0; pass < runs; pass++) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let step = 1; step <= 60; step++, moves++) {
      const t = step / 60;
      await page.mouse.move(from.x - 200 * t, from.y + 60 * Math.sin(t * Math.PI));
    }
    await page.mouse.up();
  }
  const seconds = (Date.now() - dragStart) / 1000;
  const cpuPerMove = ((await cpuMs()) - cpuBefore) / moves;
  const { longTasks, frames } = await page.evaluate(() => ({ longTasks: window.__longTasks, frames: window.__frames }));
  const worst = longTasks.length ? Math.max(...longTasks) : 0;
  console.log(
    `stamp drag: main-thread CPU ${cpuPerMove.toFixed(1)} ms per pointer move (a frame is 16.7 ms); ` +
      `${longTasks.length} long task(s), longest ${worst.toFixed(0)} ms wall clock (limit: none over ${LIMITS.longTask} ms, ` +
      `${longTasks.length === 0 ? 'ok' : 'OVER'}); ${moves} moves in ${seconds.toFixed(1)} s, ${((frames - frames0) / seconds).toFixed(0)} frames/s`,
  );
});
