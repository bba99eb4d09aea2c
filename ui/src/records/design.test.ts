import { describe, expect, test } from 'vitest';
import shared from '../../../tests/vectors/design.json';
import { setTransport } from '../platform/bridge';
import {
  ACCENT_PALETTE,
  DEFAULT_DESIGN,
  defaultSignatureOffset,
  defaultStampBox,
  isReceiptPaper,
  normalizeDesign,
  paperDimensions,
  paperMargin,
  paperStyle,
  parseStoredDesign,
  printPageRule,
  type InvoiceDesign,
} from './design';

const design = (fields: Partial<InvoiceDesign> = {}): InvoiceDesign => ({ ...DEFAULT_DESIGN, ...fields });

describe('the design record', () => {
  test('the default design is the core default, field for field and in the same order', () => {
    expect(Object.keys(DEFAULT_DESIGN)).toEqual(Object.keys(shared.default));
    expect(DEFAULT_DESIGN).toEqual(shared.default);
    expect(ACCENT_PALETTE[0]).toBe(DEFAULT_DESIGN.accentColor);
    expect(ACCENT_PALETTE).toHaveLength(11);
  });

  test('the wrappers call the core operations with their arguments', async () => {
    const sent: unknown[] = [];
    setTransport(async (request) => {
      sent.push(request);
      return JSON.stringify({ ok: true, result: DEFAULT_DESIGN });
    });
    await normalizeDesign({ paperSize: 'A5' });
    await parseStoredDesign(null);
    expect(sent).toEqual([
      { op: 'normalizeDesign', args: { value: { paperSize: 'A5' } } },
      { op: 'parseStoredDesign', args: { text: null } },
    ]);
  });
});

describe('paper geometry', () => {
  test.each([
    [{}, 210, 297, 12],
    [{ paperSize: 'A5', orientation: 'landscape' }, 210, 148, 12],
    [{ paperSize: 'Letter', orientation: 'landscape', margin: 'wide' }, 279.4, 215.9, 20],
    [{ paperSize: 'Letter', margin: 'narrow' }, 215.9, 279.4, 6],
    [{ paperSize: 'receipt80', orientation: 'landscape' }, 80, null, 4],
    [{ paperSize: 'receipt80', margin: 'narrow' }, 80, null, 2],
    [{ paperSize: 'receipt80', margin: 'wide' }, 80, null, 6],
  ] as [Partial<InvoiceDesign>, number, number | null, number][])(
    '%o is %d × %s mm with %d mm margins',
    (fields, width, height, margin) => {
      expect(paperDimensions(design(fields))).toEqual({ width, height });
      expect(paperMargin(design(fields))).toBe(margin);
      expect(isReceiptPaper(design(fields))).toBe(height === null);
    },
  );

  test('the print page rule of sheets names the paper and orientation and sets only the side margins', () => {
    expect(printPageRule(design())).toBe('@page { size: A4 portrait; margin: 12mm; }');
    expect(printPageRule(design({ paperSize: 'Letter', orientation: 'landscape', margin: 'wide' }))).toBe(
      '@page { size: letter landscape; margin: 20mm; }',
    );
    expect(printPageRule(design({ paperSize: 'A5', margin: 'narrow' }), 5000)).toBe(
      '@page { size: A5 portrait; margin: 6mm; }',
    );
  });

  test('a receipt page is as tall as its content plus 2 mm, rounded up, whatever its orientation', () => {
    const receipt = design({ paperSize: 'receipt80', orientation: 'landscape' });
    expect(printPageRule(receipt, 1000)).toBe('@page { size: 80mm 267mm; margin: 4mm; }');
    expect(printPageRule(receipt)).toBe('@page { size: 80mm 202mm; margin: 4mm; }');
    expect(printPageRule(receipt, 0)).toBe('@page { size: 80mm 202mm; margin: 4mm; }');
    expect(printPageRule(receipt, -50)).toBe('@page { size: 80mm 202mm; margin: 4mm; }');
    expect(printPageRule(receipt, 96)).toBe('@page { size: 80mm 28mm; margin: 4mm; }'); // 25.4 + 2 → 28
  });

  test('the paper style carries the design values with their units in shortest form', () => {
    expect(paperStyle(design())).toEqual({
      '--paper-accent': '#0f766e',
      '--paper-font-size': '13px',
      '--paper-margin': '12mm',
      '--paper-logo-height': '72px',
      '--company-name-color': '#17212b',
      '--company-name-font-en': '"Inter", "Cairo", sans-serif',
      '--company-name-font-ar': '"Cairo", sans-serif',
      '--company-name-size': '1.38em',
      '--company-name-weight': '700',
      width: '210mm',
      'min-height': '297mm',
      '--paper-height': '297mm',
    });
    const other = paperStyle(
      design({
        paperSize: 'Letter',
        fontSize: 'small',
        logoSize: 'large',
        companyNameSize: 'xlarge',
        companyNameBold: false,
        companyNameFontEn: 'georgia',
        companyNameFontAr: 'notoKufi',
        accentColor: '#ABCDEF',
      }),
    );
    expect(other).toMatchObject({
      '--paper-accent': '#ABCDEF',
      '--paper-font-size': '11.5px',
      '--paper-logo-height': '104px',
      '--company-name-size': '2.2em',
      '--company-name-weight': '500',
      '--company-name-font-en': 'Georgia, "Times New Roman", serif',
      '--company-name-font-ar': '"Noto Kufi Arabic", "Cairo", sans-serif',
      width: '215.9mm',
      'min-height': '279.4mm',
      '--paper-height': '279.4mm',
    });
    const receipt = paperStyle(design({ paperSize: 'receipt80' }));
    expect(receipt.width).toBe('80mm');
    expect(receipt['--paper-margin']).toBe('4mm');
    expect(receipt).not.toHaveProperty('min-height');
    expect(receipt).not.toHaveProperty('--paper-height');
  });
});

describe('free placement defaults', () => {
  test.each([
    [{}, 140, [0, 63, 126]],
    [{ paperSize: 'receipt80' }, 36, [0, 16, 32]],
    [{ paperSize: 'Letter' }, 146, [0, 66, 132]], // 191.9 mm of content
    [{ orientation: 'landscape', margin: 'narrow' }, 239, [0, 113, 225]], // a half rounds upward
    [{ paperSize: 'A5', margin: 'wide' }, 62, [0, 24, 48]],
  ] as [Partial<InvoiceDesign>, number, number[]][])('%o: stamp at x %d, sign-off at %o', (fields, stampX, offsets) => {
    const d = design(fields);
    const receipt = isReceiptPaper(d);
    expect(defaultStampBox(d)).toEqual({ x: stampX, y: -10, width: receipt ? 28 : 38, rotation: -8 });
    const xs = (['start', 'center', 'end'] as const).map((p) => defaultSignatureOffset(d, p).x);
    expect(xs).toEqual(offsets);
    expect(defaultSignatureOffset(d, 'free')).toEqual({ x: offsets[2], y: 0 }); // anything else is "end"
  });
});
