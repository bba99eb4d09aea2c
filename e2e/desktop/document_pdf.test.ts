// The invoice view printed to PDF by the desktop window itself (WebKitGTK's
// printing, as "Save as PDF" does it), checked with poppler's tools.
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchBrowser, openApp, serve } from '../support/app';
import {
  embeddedFonts,
  inkCentreMm,
  pageCount,
  pageSizeMm,
  plainText,
  printedPages,
} from '../support/pdf';
import { printMatrixTests, type PrintEngine } from '../support/printMatrix';
import { receiptPrintTests } from '../support/receiptPrints';
import { DesktopDriver, freshHome, startXvfb, waitFor, type Display } from './support';

let display: Display;
let driver: DesktopDriver;
let files: string;
let configHome: string;
let companyId: number;
let customerId: number;
const today = new Date().toISOString().slice(0, 10);

async function ok<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = await driver.bridge(op, args);
  if (!reply.ok) throw new Error(`${op}: ${reply.error}`);
  return reply.result as T;
}

beforeAll(async () => {
  display = await startXvfb();
  const home: Record<string, string> = { ...freshHome(), DISPLAY: display.name };
  configHome = home.XDG_CONFIG_HOME;
  files = join(configHome, '..');
  driver = await DesktopDriver.start(home);
  await waitFor('the frame', async () =>
    (await driver.execute<boolean>("return document.querySelector('[data-testid=frame]') !== null")) || undefined,
  );
  companyId = (await ok<{ activeCompanyId: number }>('loadSettings')).activeCompanyId;
  await ok('updateCompany', {
    companyId,
    fields: { companyName: 'Tigris Trading Co.', companyNameArabic: 'شركة دجلة للتجارة', phone: '+964 770 123 4567' },
  });
  customerId = await ok<number>('createCustomer', {
    companyId,
    customer: { name: 'ACME', nameArabic: 'أكمي', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
  });
});

afterAll(async () => {
  await driver?.stop();
  await display?.stop();
});

interface Printed {
  language: string;
  /** Design fields over the default design. */
  design: Record<string, unknown>;
  lines?: number;
}

/**
 * Shows a new invoice and prints it to a PDF as the desktop's Save as PDF
 * does. Gives the file and the page rule in force.
 */
async function printInvoice(name: string, { language, design, lines = 1 }: Printed): Promise<{ path: string; rule: string; id: number }> {
  const base = await ok<Record<string, unknown>>('defaultDesign');
  await ok('updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...design } } });
  const id = await ok<number>('createInvoice', {
    companyId,
    draft: {
      quotationNumber: '',
      invoiceDate: today,
      dueDate: '',
      customerId,
      currency: 'IQD',
      language,
      items: Array.from({ length: lines }, (_, i) => ({
        key: `k${i}`,
        productId: null,
        description: `Item ${i + 1}`,
        descriptionArabic: 'كراسي مكتب',
        quantity: 2,
        unitPrice: 50,
      })),
      discount: 0,
      taxRate: 0,
      notes: '',
      notesArabic: '',
    },
  });
  const { invoiceNumber } = await ok<{ invoiceNumber: string }>('getInvoice', { invoiceId: id });
  await driver.execute(`location.hash = '#/invoices/${id}'`);
  // The previous invoice's paper stays until the new one is drawn: wait for
  // this invoice's number, its fonts and its pictures.
  await waitFor('the paper', async () =>
    (await driver.execute<boolean>(
      `const paper = document.querySelector('#root .invoice-paper[data-number="${invoiceNumber}"]');
       return paper !== null && document.fonts.status === 'loaded' && [...paper.querySelectorAll('img')].every((img) => img.complete);`,
    )) || undefined,
  );
  // The print button writes the page rule; the dialog itself is not wanted here.
  await driver.execute(`window.print = () => {};
    document.querySelector('.page-actions .btn-primary').click();`);
  const path = join(files, `${name}.pdf`);
  await ok('printToPdf', { path });
  return { path, rule: await driver.execute<string>("return document.getElementById('invoice-page-style').textContent"), id };
}

/**
 * The size in points at which the word `text` (set in Inter) is printed:
 * poppler boxes a word by its font's ascent and descent, 1.2109 em for Inter.
 */
const printedFontPt = (path: string, text: string) => {
  const word = printedPages(path)[0].words.find((w) => w.text === text)!;
  return (word.yMax - word.yMin) / 1.2109;
};

describe('desktop printing of the invoice view', () => {
  test('an A4 invoice comes out on A4 at true size with Inter and Cairo embedded and Arabic in logical order', async () => {
    const { path } = await printInvoice('a4', { language: 'bilingual', design: { paperSize: 'A4' } });
    expect(pageSizeMm(path)).toEqual([210, 297]);
    // Printed at true size: a 13 px text is 9.75 pt on paper.
    const fontPx = await driver.execute<number>("return parseFloat(getComputedStyle(document.querySelector('.doc-items td')).fontSize)");
    expect(printedFontPt(path, 'Item')).toBeCloseTo(fontPx * 0.75, 1);
    const fonts = embeddedFonts(path).map((row) => row[0]);
    expect(fonts.some((name) => name.includes('Inter'))).toBe(true);
    expect(fonts.some((name) => name.includes('Cairo'))).toBe(true);
    // WebKit names shaped Arabic glyphs by their joined presentation forms;
    // compatibility normalisation turns them back into letters.
    const text = plainText(path).normalize('NFKC');
    expect(text).toContain('شركة دجلة للتجارة');
    expect(text).toContain('كراسي مكتب');
    expect(text).not.toContain('\ufffd');
  });

  test('a receipt comes out on one page 80 mm wide, as tall as the page rule measured on screen', async () => {
    const { path, rule } = await printInvoice('receipt', { language: 'ar', design: { paperSize: 'receipt80' } });
    const [width, height] = pageSizeMm(path);
    expect(width).toBe(80);
    expect(rule).toBe(`@page { size: 80mm ${height}mm; margin: 4mm; }`);
    expect(pageCount(path)).toBe(1);
    expect(plainText(path).normalize('NFKC')).toContain('فاتورة');
  });

  test('a freely placed stamp prints within 1 mm of the same spot on the page as in Chromium', async () => {
    // A magenta ring, found again on the printed pages by its colour.
    const stamp = await driver.execute<string>(`const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 200;
      const context = canvas.getContext('2d');
      context.strokeStyle = '#ff00ff';
      context.lineWidth = 16;
      context.arc(100, 100, 80, 0, Math.PI * 2);
      context.stroke();
      return canvas.toDataURL('image/png');`);
    const design = {
      paperSize: 'A4', showSignature: true, showCompanyStamp: true, companyStampImage: stamp,
      companyStampPlacement: 'free', stampX: 52.5, stampY: -14, stampWidth: 30, stampRotation: 20,
    };
    const { path, id } = await printInvoice('free-stamp', { language: 'en', design, lines: 3 });
    // Where the stamp's ink lies on the page: the printed pages hold every
    // block at the height measured for them, so the lines above the sign-off
    // (which WebKit prints a little tighter) no longer move it.
    const desktop = inkCentreMm(path, [255, 0, 255]);

    // The same invoice from the same data folder, printed by Chromium.
    const served = await serve(configHome);
    const browser = await launchBrowser();
    try {
      // Opened first and only then sent to the invoice: an address change made
      // while the page still starts up, beside the desktop window on the same
      // data folder, was sometimes lost and left the page on the dashboard.
      const page = await openApp(browser, served);
      await page.locator('[data-testid="frame"]').waitFor();
      await page.evaluate((hash) => {
        location.hash = hash;
      }, `#/invoices/${id}`);
      await page.locator('.invoice-paper').waitFor();
      await page.evaluate(() => {
        window.print = () => {};
      });
      await page.getByRole('button', { name: 'Print / PDF' }).click();
      await page.evaluate(() => document.fonts.ready);
      const chromiumPdf = join(files, 'free-stamp-chromium.pdf');
      await page.pdf({ path: chromiumPdf, preferCSSPageSize: true, printBackground: true });
      const chromium = inkCentreMm(chromiumPdf, [255, 0, 255]);
      expect(Math.hypot(desktop.x - chromium.x, desktop.y - chromium.y)).toBeLessThan(1);
    } finally {
      await browser.close();
      await served.stop();
    }
  }, 300_000);
});

/** The desktop window printing the page its Print button lays out, as Save as PDF does. */
const desktop: PrintEngine = {
  name: 'desktop',
  dropsUnmappedLigatures: true,
  op: ok,
  evaluate: (body) => driver.execute(body),
  async print(address, paperNumber, path) {
    await driver.execute(`location.hash = '#${address}'`);
    await waitFor('the paper', async () =>
      (await driver.execute<boolean>(
        `return document.querySelector('#root .invoice-paper[data-number="${paperNumber}"]') !== null
          && document.querySelector('.page-actions .btn-primary') !== null && document.fonts.status === 'loaded'`,
      )) || undefined,
    );
    await driver.execute(`window.print = () => {}; document.querySelector('.page-actions .btn-primary').click();`);
    await ok('printToPdf', { path });
  },
};

describe('desktop printing of a statement of account', () => {
  /** Shows the customer's statement of this year and prints it as the desktop's Save as PDF does. */
  async function printStatement(name: string, language: string, design: Record<string, unknown>): Promise<string> {
    const base = await ok<Record<string, unknown>>('defaultDesign');
    await ok('updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...design }, defaultInvoiceLanguage: language } });
    const year = today.slice(0, 4);
    // From another screen, so that the statement reads its company's new design.
    await driver.execute(`location.hash = '#/about'`);
    await waitFor('the about page', async () => (await driver.execute<boolean>("return document.querySelector('.about-layout') !== null")) || undefined);
    await driver.execute(`location.hash = '#/customers/${customerId}/statement?currency=IQD'`);
    await waitFor('the statement', async () =>
      (await driver.execute<boolean>(
        `return document.querySelector('.statement[data-period="${year}-01-01 – ${year}-12-31 IQD"]') !== null
          && !document.querySelector('.page-actions .btn-primary').disabled`,
      )) || undefined,
    );
    await driver.execute(`window.printed = false; window.print = () => { window.printed = true; };
      document.querySelector('.page-actions .btn-primary').click();`);
    await waitFor('the printed pages', async () => (await driver.execute<boolean>('return window.printed')) || undefined);
    const path = join(files, `${name}.pdf`);
    await ok('printToPdf', { path });
    return path;
  }

  test('on A4 in both languages over several pages, and on the receipt roll in Arabic on one', async () => {
    // Forty invoices of this year, each half paid: eighty entries.
    for (let n = 0; n < 40; n++) {
      const invoiceId = await ok<number>('createInvoice', {
        companyId,
        status: 'sent',
        draft: {
          quotationNumber: '', invoiceDate: today, dueDate: '', customerId, currency: 'IQD', language: 'en',
          items: [{ key: 'k', productId: null, description: 'Item', descriptionArabic: '', quantity: 1, unitPrice: 1000 }],
          discount: 0, taxRate: 0, notes: '', notesArabic: '',
        },
      });
      await ok('addPayment', { invoiceId, amount: 500, paymentDate: today, method: 'cash', reference: '', notes: '' });
    }
    const statement = await ok<{ closing: number; entries: Array<{ number: string }> }>('customerStatement', {
      customerId, currency: 'IQD', from: `${today.slice(0, 4)}-01-01`, to: `${today.slice(0, 4)}-12-31`,
    });

    const a4 = await printStatement('statement-a4', 'bilingual', { paperSize: 'A4' });
    expect(pageSizeMm(a4)).toEqual([210, 297]);
    const pages = pageCount(a4);
    expect(pages).toBeGreaterThanOrEqual(2);
    const a4Pages = printedPages(a4);
    expect(a4Pages.length).toBe(pages);
    a4Pages.forEach((printed, index) => {
      const words = printed.words.map((word) => word.text).join(' ');
      expect(words).toContain(`${index + 1} of ${pages}`);
      for (const heading of ['Debit', 'Credit', 'Balance']) expect(words).toContain(heading);
    });
    const a4Text = plainText(a4).normalize('NFKC');
    expect(a4Text).toContain('Statement of Account');
    expect(a4Text).toContain('كشف حساب');
    expect(a4Text).toContain(statement.entries.at(-1)!.number);

    const receipt = await printStatement('statement-receipt', 'ar', { paperSize: 'receipt80' });
    expect(pageSizeMm(receipt)[0]).toBe(80);
    expect(pageCount(receipt)).toBe(1);
    const receiptText = plainText(receipt).normalize('NFKC');
    expect(receiptText).toContain('كشف حساب');
    for (const entry of statement.entries) expect(receiptText).toContain(entry.number);
    await ok('updateCompany', { companyId, fields: { invoiceDesign: await ok('defaultDesign') } });
  }, 300_000);
});

describe('the printed matrix in the desktop window', () => {
  printMatrixTests(desktop);
});

describe('a payment receipt printed in the desktop window', () => {
  receiptPrintTests(desktop);
});
