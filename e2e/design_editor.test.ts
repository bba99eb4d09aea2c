// The invoice design tab end to end in Chromium: controls redraw the live
// preview, Save stores the design the printed invoice then uses, the stamp
// and the signature are dragged with real pointer events on the shrunk
// preview and kept on the paper when it changes, and an uploaded scan is
// stored without its white paper.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchBrowser, op, openApp, serve, type ServedApp } from './support/app';
import { inkBoxMm, pageSizeMm } from './support/pdf';
import { pictureFile, scanPng } from './support/pictures';
import { freeStamp, OTHER_PAPERS, overhangInPage, placedForA4, POINTER_CASE, PREVIEW_PAPER, ringInkWidth } from './support/placement';

let browser: Browser;
let app: ServedApp;
let page: Page;
let companyId: number;
const pdfFolder = mkdtempSync(join(tmpdir(), 'tallyvane-placement-'));

type Design = Record<string, unknown>;

const storedDesign = async () => (await op<{ invoiceDesign: Design }>(page, 'getCompanyProfile', { companyId })).invoiceDesign;

async function setDesign(fields: Design): Promise<void> {
  const base = await op<Design>(page, 'defaultDesign');
  await op(page, 'updateCompany', { companyId, fields: { invoiceDesign: { ...base, ...fields } } });
}

/** Opens the tab afresh, so it reads the stored design. */
async function openEditor(): Promise<void> {
  await page.goto(`${app.origin}/#/settings?tab=design`);
  await page.reload();
  await preview().waitFor();
}

const preview = () => page.locator('.design-preview .invoice-paper');
const card = (title: string) => page.locator('.design-controls .card', { has: page.locator('h3', { hasText: title }) });
const style = (name: string) => preview().evaluate((paper, n) => paper.style.getPropertyValue(n), name);
const saveButton = () => page.getByRole('button', { name: 'Save', exact: true });

async function save(): Promise<void> {
  const saved = page.getByText('Saved successfully');
  const before = await saved.count();
  await saveButton().click();
  await expect.poll(() => saved.count()).toBeGreaterThan(before);
  expect(await saveButton().isDisabled()).toBe(true);
}

beforeAll(async () => {
  browser = await launchBrowser();
  app = await serve();
  page = await openApp(browser, app);
  await page.setViewportSize({ width: 1280, height: 820 });
  await page.getByTestId('frame').waitFor();
  companyId = (await op<{ activeCompanyId: number }>(page, 'loadSettings')).activeCompanyId;
  await op(page, 'updateCompany', { companyId, fields: { companyName: 'Tigris Trading Co.', companyNameArabic: 'شركة دجلة' } });
}, 60_000);

afterAll(async () => {
  await browser?.close();
  await app?.stop();
  rmSync(pdfFolder, { recursive: true, force: true });
});

describe('editing the design', () => {
  test('each control shows on the preview, Save stores it, and the printed invoice follows', async () => {
    await setDesign({});
    await openEditor();
    expect(await saveButton().isDisabled()).toBe(true);

    await page.getByLabel('Paper size').selectOption('A5');
    await expect.poll(() => style('width')).toBe('148mm');
    await page.getByLabel('Header layout').selectOption('letterhead');
    await expect.poll(() => preview().getAttribute('class')).toContain('header-letterhead');
    await card('Color').getByRole('button', { name: '#b91c1c' }).click();
    await expect.poll(() => style('--paper-accent')).toBe('#b91c1c');
    await card('Company Name').getByLabel('English font').selectOption('playfair');
    await expect.poll(() => style('--company-name-font-en')).toContain('Playfair Display');
    await page.getByLabel('Watermark type').selectOption('text');
    await page.getByLabel('Watermark text - English').fill('Copy');
    await expect.poll(() => preview().locator('.doc-watermark-content').innerText()).toBe('COPY');
    expect(await saveButton().isDisabled()).toBe(false);

    await save();
    expect(await storedDesign()).toMatchObject({
      paperSize: 'A5',
      headerLayout: 'letterhead',
      accentColor: '#b91c1c',
      companyNameFontEn: 'playfair',
      watermarkType: 'text',
      watermarkText: 'Copy',
    });
    await openEditor();
    expect(await page.getByLabel('Paper size').inputValue()).toBe('A5');
    expect(await saveButton().isDisabled()).toBe(true);

    const customerId = await op<number>(page, 'createCustomer', {
      companyId,
      customer: { name: 'ACME', nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
    });
    const invoiceId = await op<number>(page, 'createInvoice', {
      companyId,
      draft: {
        quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'USD', language: 'en',
        items: [{ key: 'a', productId: null, description: 'Chairs', descriptionArabic: '', quantity: 2, unitPrice: 50 }],
        discount: 0, taxRate: 0, notes: '', notesArabic: '',
      },
    });
    await page.goto(`${app.origin}/#/invoices/${invoiceId}`);
    const printed = page.locator('.invoice-paper');
    await printed.waitFor();
    expect(await printed.getAttribute('class')).toContain('header-letterhead');
    expect(await printed.evaluate((paper) => [paper.style.width, paper.style.getPropertyValue('--paper-accent')])).toEqual([
      '148mm',
      '#b91c1c',
    ]);
  });

  test('receipt paper disables the orientation; reset brings the defaults back only when saved', async () => {
    await setDesign({ orientation: 'landscape', accentColor: '#15803d' });
    await openEditor();
    await page.getByLabel('Paper size').selectOption('receipt80');
    await expect.poll(() => page.getByLabel('Orientation').isDisabled()).toBe(true);
    expect(await page.getByLabel('Orientation').inputValue()).toBe('landscape');
    await expect.poll(() => preview().getAttribute('class')).toContain('paper-receipt');

    await page.getByRole('button', { name: 'Reset to defaults' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await expect.poll(() => style('width')).toBe('210mm');
    expect(await style('--paper-accent')).toBe('#0f766e');
    expect(await storedDesign()).toMatchObject({ orientation: 'landscape', accentColor: '#15803d' });
    await save();
    expect(await storedDesign()).toEqual(await op<Design>(page, 'defaultDesign'));
  });
});

describe('the smallest window the desktop allows', () => {
  test.each(['en', 'ar'])('in %s the sign-off choices read whole and the preview stays beside them', async (language) => {
    const stamp = await pictureFile(page, { ink: '#ff00ff', shape: 'ring' });
    await op(page, 'saveSetting', { field: 'language', value: language });
    await setDesign({
      showSignature: true,
      showCompanyStamp: true,
      companyStampImage: stamp,
      companyStampPlacement: 'free',
      signOffPosition: 'free',
    });
    await page.setViewportSize({ width: 1024, height: 640 });
    try {
      await openEditor();
      const selects = page.locator('.signoff-card select');
      await selects.last().scrollIntoViewIfNeeded();
      // Each select is wide enough for its chosen option's text, its padding and its arrow.
      const cut = await selects.evaluateAll((all) =>
        all
          .map((select) => select as HTMLSelectElement)
          .filter((select) => {
            const style = getComputedStyle(select);
            const context = document.createElement('canvas').getContext('2d')!;
            context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
            const text = context.measureText(select.selectedOptions[0].text).width;
            return text + parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) > select.clientWidth;
          })
          .map((select) => select.selectedOptions[0].text),
      );
      expect(cut).toEqual([]);
      const paper = (await preview().boundingBox())!;
      const controls = (await page.locator('.signoff-card').boundingBox())!;
      expect(paper.y).toBeLessThan(640);
      expect(paper.y + paper.height).toBeGreaterThan(0);
      expect(Math.max(paper.x, controls.x) - Math.min(paper.x + paper.width, controls.x + controls.width)).toBeGreaterThan(0);
    } finally {
      await op(page, 'saveSetting', { field: 'language', value: 'en' });
      await page.setViewportSize({ width: 1280, height: 820 });
    }
  });
});

describe('placing the stamp and the signature on the preview', () => {
  /** Screen pixels per mm of the preview's paper, which is shrunk to fit its column. */
  const pxPerMm = async () => (await preview().boundingBox())!.width / 210;
  const centre = async (selector: string) => {
    const box = (await page.locator(selector).boundingBox())!;
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const tenth = (mm: number) => Math.round(mm * 10) / 10;

  async function drag(from: { x: number; y: number }, by: { x: number; y: number }, shift = false) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    if (shift) await page.keyboard.down('Shift');
    await page.mouse.move(from.x + by.x / 2, from.y + by.y / 2, { steps: 4 });
    await page.mouse.move(from.x + by.x, from.y + by.y, { steps: 4 });
    await page.mouse.up();
    if (shift) await page.keyboard.up('Shift');
  }

  test('dragged stamp and signature group are stored at the millimetres of the drag; Shift snaps the angle', async () => {
    const signature = await pictureFile(page, { ink: '#1e3a8a', shape: 'stroke' });
    const stamp = await pictureFile(page, { ink: '#ff00ff', shape: 'ring' });
    await setDesign({
      showSignature: true,
      signatureImage: signature,
      showCompanyStamp: true,
      companyStampImage: stamp,
      companyStampPlacement: 'free',
    });
    await openEditor();
    const scale = await pxPerMm();
    expect(scale).toBeLessThan(96 / 25.4 - 0.2);

    // The stamp's body, stored at 130, -10, moved 100 mm left and 12 mm down, clear of the group (in screen pixels).
    await drag(await centre('.design-preview .doc-stamp-free'), { x: -100 * scale, y: 12 * scale });

    // The group stands at the end; its first press frees it where it is.
    const group = page.locator('.design-preview .doc-signoff-group');
    const [groupBox, sectionBox] = [(await group.boundingBox())!, (await page.locator('.design-preview .doc-signoff').boundingBox())!];
    const groupX = tenth((groupBox.x - sectionBox.x) / scale);
    await drag({ x: groupBox.x + groupBox.width - 8, y: groupBox.y + groupBox.height - 8 }, { x: -40 * scale, y: -6 * scale });

    await save();
    const moved = await storedDesign();
    const near = (value: unknown, mm: number) => expect(Math.abs((value as number) - mm)).toBeLessThanOrEqual(0.15);
    expect(moved).toMatchObject({ companyStampPlacement: 'free', signOffPosition: 'free' });
    near(moved.stampX, 30);
    near(moved.stampY, 2);
    near(moved.signatureX, groupX - 40);
    near(moved.signatureY, -6);
    for (const value of [moved.stampX, moved.stampY, moved.signatureX, moved.signatureY] as number[])
      expect(tenth(value)).toBe(value);

    // Rotate: select the stamp, then swing its round handle to 37° with Shift held.
    const stampCentre = await centre('.design-preview .doc-stamp-free');
    await page.mouse.click(stampCentre.x, stampCentre.y);
    const handle = await centre('.design-preview .stamp-handle.rotate');
    const radius = 80;
    const angle = (37 * Math.PI) / 180;
    const target = { x: stampCentre.x + radius * Math.sin(angle), y: stampCentre.y - radius * Math.cos(angle) };
    await drag(handle, { x: target.x - handle.x, y: target.y - handle.y }, true);
    // The selected stamp keeps the keyboard: Shift+arrow moves it 5 mm.
    await page.keyboard.press('Shift+ArrowRight');
    await save();
    expect(await storedDesign()).toMatchObject({ stampRotation: 30, stampX: 35 });
  });

  test('a drag of +20/+8 mm, a corner resize and a turn to 90° land where the desktop window lands them', async () => {
    const { start, move, widen, result } = POINTER_CASE;
    await setDesign(freeStamp(await pictureFile(page, { ink: '#ff00ff', shape: 'ring' }), start.x, start.y, start.width));
    await openEditor();
    const scale = await pxPerMm();
    const stampBody = '.design-preview .doc-stamp-free';
    await page.locator('.design-preview .doc-signoff').scrollIntoViewIfNeeded();
    await drag(await centre(stampBody), { x: move.x * scale, y: move.y * scale });
    await drag(await centre(`${stampBody} .stamp-handle.se`), { x: widen * scale, y: 0 });
    const [middle, handle] = [await centre(stampBody), await centre(`${stampBody} .stamp-handle.rotate`)];
    await page.mouse.move(handle.x, handle.y);
    await page.mouse.down();
    await page.mouse.move(middle.x + 20 * scale, handle.y, { steps: 4 });
    await page.mouse.move(middle.x + 30 * scale, middle.y, { steps: 4 });
    await page.mouse.up();
    await save();
    const design = await storedDesign();
    for (const [field, value] of Object.entries(result)) expect(Math.abs((design[field] as number) - value)).toBeLessThanOrEqual(1);
  });

  test('an uploaded scanned signature is stored without its white paper', async () => {
    await setDesign({ showSignature: true });
    await openEditor();
    const signatureField = page.locator('.image-field', { hasText: 'Signature image' });
    await signatureField.locator('input[type=file]').setInputFiles({
      name: 'scan.png',
      mimeType: 'image/png',
      buffer: await scanPng(page),
    });
    await signatureField.locator('.logo-preview img').waitFor();
    await save();
    const stored = (await storedDesign()).signatureImage as string;
    expect(stored.startsWith('data:image/png;base64,')).toBe(true);
    // The scan is 300 × 120: white paper with a black bar across its middle.
    const alphas = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement('canvas');
      [canvas.width, canvas.height] = [image.naturalWidth, image.naturalHeight];
      const context = canvas.getContext('2d')!;
      context.drawImage(image, 0, 0);
      const alpha = (x: number, y: number) => context.getImageData(x, y, 1, 1).data[3];
      return { size: [image.naturalWidth, image.naturalHeight], paper: [alpha(2, 2), alpha(290, 110)], ink: alpha(150, 60) };
    }, stored);
    expect(alphas).toEqual({ size: [300, 120], paper: [0, 0], ink: 255 });
  });
});

/** Prints a new one-line invoice of the stored design to a PDF, as the Print button would. */
async function printInvoice(name: string): Promise<string> {
  const customerId = await op<number>(page, 'createCustomer', {
    companyId,
    customer: { name: 'ACME', nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
  });
  const invoiceId = await op<number>(page, 'createInvoice', {
    companyId,
    draft: {
      quotationNumber: '', invoiceDate: '2026-01-05', dueDate: '', customerId, currency: 'IQD', language: 'en',
      items: [{ key: 'a', productId: null, description: 'Chairs', descriptionArabic: '', quantity: 2, unitPrice: 50 }],
      discount: 0, taxRate: 0, notes: '', notesArabic: '',
    },
  });
  await page.goto(`${app.origin}/#/invoices/${invoiceId}`);
  await page.locator('.invoice-paper .doc-signoff img').first().waitFor();
  await page.evaluate(() => {
    window.print = () => {};
  });
  await page.getByRole('button', { name: 'Print / PDF' }).click();
  await page.evaluate(() => document.fonts.ready);
  const path = join(pdfFolder, `${name}.pdf`);
  await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
  return path;
}

const MAGENTA: [number, number, number] = [255, 0, 255];
const BLUE: [number, number, number] = [0, 0, 255];

/** Expects every `inks` colour on the first page of the PDF inside the page's margins. */
function expectInksWithin(path: string, margin: number, inks: [number, number, number][]): void {
  const printed = pageSizeMm(path);
  for (const ink of inks.map((rgb) => inkBoxMm(path, rgb))) {
    expect(ink.left).toBeGreaterThanOrEqual(margin - 0.5);
    expect(ink.right).toBeLessThanOrEqual(printed[0] - margin + 0.5);
    expect(ink.top).toBeGreaterThanOrEqual(margin - 0.5);
    expect(ink.bottom).toBeLessThanOrEqual(printed[1] - margin + 0.5);
  }
}

describe('a design placed for A4 on other papers', () => {
  test.each(OTHER_PAPERS)('on $paperSize both pieces stay inside the content box on screen and on paper', async ({ paperSize, size, margin, width }) => {
    const [stamp, signature] = [
      await pictureFile(page, { ink: '#ff00ff', shape: 'ring' }),
      await pictureFile(page, { ink: '#0000ff', shape: 'stroke' }),
    ];
    await setDesign(placedForA4(stamp, signature));
    await openEditor();
    await page.getByLabel('Paper size').selectOption(paperSize);
    await page.getByText('was moved inside it').first().waitFor();
    const past = await page.evaluate(overhangInPage, PREVIEW_PAPER);
    expect(past.stamp).toBeLessThanOrEqual(0.5);
    expect(past.group).toBeLessThanOrEqual(0.5);
    await save();
    const design = await storedDesign();
    expect((design.stampX as number) + (design.stampWidth as number)).toBeLessThanOrEqual(width + 0.05);
    expect(design.signatureX as number).toBeLessThan(width);

    const path = await printInvoice(`kept-${paperSize}`);
    expect(pageSizeMm(path).slice(0, size.length)).toEqual(size);
    // Printed at true size, not shrunk to fit: the pieces lie within the page's margins.
    expectInksWithin(path, margin, [MAGENTA, BLUE]);
    const ring = inkBoxMm(path, MAGENTA);
    expect(Math.abs(ring.right - ring.left - ringInkWidth(design.stampWidth as number))).toBeLessThanOrEqual(1);
  });

  test('pieces stored past the foot and the top of the page print inside it, and the editor brings them back', async () => {
    const [stamp, signature] = [
      await pictureFile(page, { ink: '#ff00ff', shape: 'ring' }),
      await pictureFile(page, { ink: '#0000ff', shape: 'stroke' }),
    ];
    await setDesign({ ...placedForA4(stamp, signature), signatureX: 10, signatureY: 400, stampX: 100, stampY: -400 });
    const path = await printInvoice('past-the-page');
    // The invoice's own sheet on screen holds them too.
    for (const past of Object.values(await page.evaluate(overhangInPage, '#root .invoice-paper'))) expect(past).toBeLessThanOrEqual(0.5);
    expectInksWithin(path, 12, [MAGENTA, BLUE]);

    await openEditor();
    await page.getByText('was moved inside it').first().waitFor();
    const past = await page.evaluate(overhangInPage, PREVIEW_PAPER);
    expect(past.stamp).toBeLessThanOrEqual(0.5);
    expect(past.group).toBeLessThanOrEqual(0.5);
    await save();
    const design = await storedDesign();
    expect(design.stampY as number).toBeGreaterThan(-400);
    expect(design.signatureY as number).toBeLessThan(400);
  });

  test('a stamp at the foot of the page is brought back up once larger text pushes the sign-off down', async () => {
    await setDesign(freeStamp(await pictureFile(page, { ink: '#ff00ff', shape: 'ring' }), 40, 400, 30));
    await openEditor();
    const notices = page.getByText('was moved inside it');
    await notices.first().waitFor();
    await save();
    const atFoot = (await storedDesign()).stampY as number;
    expect(atFoot).toBeLessThan(400);
    await page.getByLabel('Text size').selectOption('large');
    // The working copy follows, as its field shows.
    const field = page.getByLabel('Up/down from the signature area (mm, − = above)');
    await expect.poll(async () => Number(await field.inputValue())).toBeLessThan(atFoot - 1);
    await save();
    expect((await storedDesign()).stampY as number).toBeLessThan(atFoot - 1);
  });
});
