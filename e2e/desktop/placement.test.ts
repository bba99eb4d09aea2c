// Placing the stamp and the signature in the desktop window: WebKitGTK draws
// the design editor's preview shrunk to its column, and a real pointer
// (WebDriver pointer actions) must move, resize and turn the stamp by exactly
// what it travelled, as it does in Chromium. A design placed for A4 stays on the
// paper when the paper changes, on screen and in the printed PDF.
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { inkBoxMm, pageSizeMm } from '../support/pdf';
import { freeStamp as stampAt, OTHER_PAPERS, overhangInPage, placedForA4, POINTER_CASE, PREVIEW_PAPER, ringInkWidth } from '../support/placement';
import { DesktopDriver, freshHome, removeHomes, startXvfb, waitFor, type Display } from './support';

let display: Display;
let driver: DesktopDriver;
let files: string;
let companyId: number;
let customerId: number;
let stamp: string;
let signature: string;

type Design = Record<string, unknown>;
const MAGENTA: [number, number, number] = [255, 0, 255];
const BLUE: [number, number, number] = [0, 0, 255];

async function ok<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = await driver.bridge(op, args);
  if (!reply.ok) throw new Error(`${op}: ${reply.error}`);
  return reply.result as T;
}

const stored = async () => (await ok<{ invoiceDesign: Design }>('getCompanyProfile', { companyId })).invoiceDesign;

/** A picture drawn in the page: a ring (the stamp) or a stroke (the signature) in one colour. */
const picture = (shape: 'ring' | 'stroke', colour: string) =>
  driver.execute<string>(
    `const canvas = document.createElement('canvas');
     canvas.width = 200;
     canvas.height = arguments[0] === 'ring' ? 200 : 80;
     const context = canvas.getContext('2d');
     context.strokeStyle = arguments[1];
     context.lineWidth = 14;
     context.beginPath();
     if (arguments[0] === 'ring') context.arc(100, 100, 80, 0, Math.PI * 2);
     else { context.moveTo(10, 60); context.lineTo(190, 20); }
     context.stroke();
     return canvas.toDataURL('image/png');`,
    shape,
    colour,
  );

/** Stores the design and opens the editor afresh on it, with its fonts and pictures ready. */
async function openEditor(fields: Design): Promise<void> {
  const base = await ok<Design>('defaultDesign');
  await ok('updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...fields } } });
  await driver.execute("window.leaving = true; location.hash = '#/settings?tab=design'; location.reload();");
  await waitFor('the preview', async () =>
    (await driver.execute<boolean>(
      `const paper = document.querySelector('.design-preview .invoice-paper');
       return !window.leaving && paper !== null && document.fonts.status === 'loaded'
         && [...paper.querySelectorAll('img')].every((img) => img.complete && img.naturalWidth > 0)
         && paper.getBoundingClientRect().width < paper.offsetWidth - 1;`,
    )) || undefined,
  );
}

/**
 * Pointer pixels per mm of the preview: the scale the paper is drawn at, over
 * 96 dpi, read from the box that holds it (outside the transform, so no
 * engine's reading of transformed rectangles comes into it).
 */
const pxPerMm = async () =>
  ((await driver.execute<number>(
    `const paper = document.querySelector('.design-preview .invoice-paper');
     return document.querySelector('.design-preview .scaled-paper-box').getBoundingClientRect().width / paper.offsetWidth;`,
  )) * 96) / 25.4;

/** Chooses an option of a select of the editor, as a user does. */
const choose = (label: string, value: string) =>
  driver.execute(
    `const select = document.querySelector(\`.design-layout select[aria-label="\${arguments[0]}"]\`)
       ?? [...document.querySelectorAll('.design-controls label.field')]
         .find((field) => field.querySelector('.field-label').textContent === arguments[0]).querySelector('select');
     select.value = arguments[1];
     select.dispatchEvent(new Event('change', { bubbles: true }));`,
    label,
    value,
  );

async function save(): Promise<void> {
  const before = await stored();
  await driver.execute(
    "[...document.querySelectorAll('.design-actions button')].find((b) => b.textContent.trim() === 'Save').click()",
  );
  await waitFor('the design to be stored', async () => (JSON.stringify(await stored()) !== JSON.stringify(before) ? true : undefined));
}

/** The centre of an element of the preview as drawn, in viewport pixels, where a mouse must go to press it. */
const screenCentre = (css: string) =>
  driver.execute<{ x: number; y: number }>(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 };`,
    css,
  );

/** Presses at `from` (viewport pixels), moves the pointer (dx, dy) in two steps and releases it. */
const drag = (from: { x: number; y: number }, dx: number, dy: number) =>
  driver.pointer([from, 'down', { dx: dx / 2, dy: dy / 2 }, { dx: dx - Math.round(dx / 2), dy: dy - Math.round(dy / 2) }, 'up']);

/** A free stamp of the ring picture, unturned. */
const freeStamp = (x: number, y: number, width: number): Design => stampAt(stamp, x, y, width);

/** Scrolls the preview so that its sign-off section is in view. */
const showSignOff = () => driver.execute("document.querySelector('.design-preview .doc-signoff').scrollIntoView({ block: 'center' })");

beforeAll(async () => {
  display = await startXvfb();
  const home: Record<string, string> = { ...freshHome(), DISPLAY: display.name };
  files = join(home.XDG_CONFIG_HOME, '..');
  driver = await DesktopDriver.start(home);
  await waitFor('the frame', async () =>
    (await driver.execute<boolean>("return document.querySelector('[data-testid=frame]') !== null")) || undefined,
  );
  companyId = (await ok<{ activeCompanyId: number }>('loadSettings')).activeCompanyId;
  await ok('updateCompany', {
    companyId,
    fields: { companyName: 'Tigris Trading Co.', companyNameArabic: 'شركة دجلة للتجارة' },
  });
  customerId = await ok<number>('createCustomer', {
    companyId,
    customer: { name: 'ACME', nameArabic: 'أكمي', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
  });
  stamp = await picture('ring', '#ff00ff');
  signature = await picture('stroke', '#0000ff');
});

afterAll(async () => {
  await driver?.stop();
  await display?.stop();
  removeHomes();
});

const near = (value: unknown, expected: number, within: number) =>
  expect(Math.abs((value as number) - expected)).toBeLessThanOrEqual(within);

describe('the stamp under a real pointer in the shrunk preview', () => {
  test('a drag of +20/+8 mm, a corner resize and a turn to 90° land where Chromium lands them', async () => {
    const { start, move, widen, result } = POINTER_CASE;
    await openEditor(freeStamp(start.x, start.y, start.width));
    const scale = await pxPerMm();
    expect(scale).toBeLessThan(96 / 25.4 - 0.2);
    const stampBody = '.design-preview .doc-stamp-free';

    await showSignOff();
    await drag(await screenCentre(stampBody), move.x * scale, move.y * scale);
    // The south-east corner to the right: wider, the north-west corner in place.
    await drag(await screenCentre(`${stampBody} .stamp-handle.se`), widen * scale, 0);
    // The round handle swung to a point level with the stamp's centre, to its right.
    const centre = await screenCentre(stampBody);
    const handle = await screenCentre(`${stampBody} .stamp-handle.rotate`);
    await driver.pointer([handle, 'down', { x: centre.x + 20 * scale, y: handle.y }, { x: centre.x + 30 * scale, y: centre.y }, 'up']);
    await save();

    const design = await stored();
    for (const [field, value] of Object.entries(result)) near(design[field], value, 1);
  });

  test('the shrunk preview is laid out as the paper is at full size', async () => {
    // WebKit keeps text inside a CSS zoom at 9 px or more, which set the shrunk
    // preview's lines longer and its blocks lower than the paper's.
    await openEditor({ fontSize: 'small', showSignature: true, signatureImage: signature });
    const layout = () =>
      driver.execute<number[]>(`const paper = document.querySelector('.design-preview .invoice-paper');
        return [paper.querySelector('.doc-signoff').offsetTop, paper.querySelector('.doc-items').offsetHeight, paper.scrollHeight];`);
    const shrunk = await layout();
    await driver.execute(`const style = document.createElement('style');
      style.textContent = '.design-preview .scaled-paper { width: 2000px !important; }';
      document.head.appendChild(style);`);
    await waitFor('the preview at full size', async () =>
      (await driver.execute<boolean>(`const paper = document.querySelector('.design-preview .invoice-paper');
        return Math.abs(paper.getBoundingClientRect().width - paper.offsetWidth) < 1;`)) || undefined,
    );
    const full = await layout();
    shrunk.forEach((value, index) => expect(Math.abs(value - full[index])).toBeLessThanOrEqual(1));
  });

  test('on a sample longer than one page a drag of +8 mm moves the stamp 8 mm down', async () => {
    await openEditor({
      paperSize: 'A5', margin: 'wide', fontSize: 'large', showSignature: true, signatureImage: signature,
      ...freeStamp(40, 5, 30),
    });
    await choose('Print language', 'bilingual');
    // The sign-off lies below the first page's content box (170 mm on A5 with wide margins).
    const below = await driver.execute<number>(`const paper = document.querySelector('.design-preview .invoice-paper');
      const section = paper.querySelector('.doc-signoff');
      return (section.offsetTop - parseFloat(getComputedStyle(paper).paddingTop)) * 148 / paper.offsetWidth;`);
    expect(below).toBeGreaterThan(170);
    const scale = await pxPerMm();
    await showSignOff();
    await drag(await screenCentre('.design-preview .doc-stamp-free'), 0, 8 * scale);
    await save();
    const design = await stored();
    near(design.stampY, 13, 1);
    near(design.stampX, 40, 1);
  });
});

/** Prints a new invoice of the stored design to a PDF, as the desktop's Save as PDF does. */
async function printInvoice(name: string): Promise<string> {
  const id = await ok<number>('createInvoice', {
    companyId,
    draft: {
      quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'IQD', language: 'en',
      items: [{ key: 'a', productId: null, description: 'Chairs', descriptionArabic: '', quantity: 2, unitPrice: 50 }],
      discount: 0, taxRate: 0, notes: '', notesArabic: '',
    },
  });
  const { invoiceNumber } = await ok<{ invoiceNumber: string }>('getInvoice', { invoiceId: id });
  await driver.execute(`location.hash = '#/invoices/${id}'`);
  await waitFor('the invoice', async () =>
    (await driver.execute<boolean>(
      `const paper = document.querySelector('#root .invoice-paper[data-number="${invoiceNumber}"]');
       return paper !== null && document.fonts.status === 'loaded' && [...paper.querySelectorAll('img')].every((img) => img.complete);`,
    )) || undefined,
  );
  await driver.execute(`window.print = () => {}; document.querySelector('.page-actions .btn-primary').click();`);
  const path = join(files, `${name}.pdf`);
  await ok('printToPdf', { path });
  return path;
}

describe('a design placed for A4 on other papers', () => {
  test.each(OTHER_PAPERS)('on $paperSize both pieces stay inside the content box on screen and on paper', async ({ paperSize, size, margin, width }) => {
    await openEditor(placedForA4(stamp, signature));
    await choose('Paper size', paperSize);
    await waitFor('the notice', async () =>
      (await driver.execute<boolean>("return document.body.textContent.includes('was moved inside it')")) || undefined,
    );
    const past = await driver.execute<{ stamp: number; group: number }>(`return (${overhangInPage})(arguments[0]);`, PREVIEW_PAPER);
    expect(past.stamp).toBeLessThanOrEqual(0.5);
    expect(past.group).toBeLessThanOrEqual(0.5);
    await save();
    const design = await stored();
    expect((design.stampX as number) + (design.stampWidth as number)).toBeLessThanOrEqual(width + 0.05);
    expect(design.signatureX as number).toBeLessThan(width);

    const path = await printInvoice(`kept-${paperSize}`);
    const printed = pageSizeMm(path);
    expect(printed.slice(0, size.length)).toEqual(size);
    // Printed at true size, not shrunk to fit: the pieces lie within the page's margins.
    for (const ink of [inkBoxMm(path, MAGENTA), inkBoxMm(path, BLUE)]) {
      expect(ink.left).toBeGreaterThanOrEqual(margin - 0.5);
      expect(ink.right).toBeLessThanOrEqual(printed[0] - margin + 0.5);
      expect(ink.top).toBeGreaterThanOrEqual(margin - 0.5);
      expect(ink.bottom).toBeLessThanOrEqual(printed[1] - margin + 0.5);
    }
    near(inkBoxMm(path, MAGENTA).right - inkBoxMm(path, MAGENTA).left, ringInkWidth(design.stampWidth as number), 1);
  }, 300_000);

  test('pieces stored past the foot and the top of the page print inside it', async () => {
    const base = await ok<Design>('defaultDesign');
    await ok('updateCompany', {
      companyId,
      fields: { invoiceDesign: { ...base, ...placedForA4(stamp, signature), signatureX: 10, signatureY: 400, stampX: 100, stampY: -400 } },
    });
    const path = await printInvoice('past-the-page');
    const [width, height] = pageSizeMm(path);
    for (const ink of [inkBoxMm(path, MAGENTA), inkBoxMm(path, BLUE)]) {
      expect(ink.top).toBeGreaterThanOrEqual(12 - 0.5);
      expect(ink.bottom).toBeLessThanOrEqual(height - 12 + 0.5);
      expect(ink.right).toBeLessThanOrEqual(width - 12 + 0.5);
    }
  }, 300_000);
});
