// The printed documents both engines must get right: one invoice per case of
// a small matrix (each paper, header layout and language at least once, long
// English and Arabic names, one line and forty), written to a PDF file once
// per case and engine, then read back with poppler's and MuPDF's tools.
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  arabicWordsOf,
  blankBelowInkMm,
  brokenArabicWords,
  brokenLatinWords,
  drawnGlyphs,
  hasArabicWord,
  isLamAlef,
  lamAlefPairs,
  mupdfArabicWords,
  pageSizeMm,
  pageText,
  printedPages,
  splitRows,
  splitTokens,
  wordsInMargins,
  type PrintedPage,
} from './pdf';
import { harfBuzzShape } from './shaping';

/** What the matrix needs from an engine: the operations, the page, and printing the shown invoice. */
export interface PrintEngine {
  /** Names the engine's PDFs where they are kept. */
  name: string;
  op<T>(name: string, args?: Record<string, unknown>): Promise<T>;
  /** Runs a script's body in the page and gives its returned value. */
  evaluate<T>(body: string): Promise<T>;
  /**
   * Opens the interface path `address` (an invoice's view, a receipt), waits
   * for its page (the paper numbered `paperNumber`), presses Print / PDF (the
   * dialog itself not wanted) and writes what prints to `path`.
   */
  print(address: string, paperNumber: string, path: string): Promise<void>;
  /**
   * The engine's PDF writer leaves out the letters of a ligature glyph the
   * font maps no character to (WebKit's cairo: Cairo's seen-noon, as in حسن).
   */
  dropsUnmappedLigatures?: boolean;
}

export interface PrintCase {
  paper: 'A4' | 'A5' | 'Letter' | 'receipt80';
  header: 'split' | 'centered' | 'letterhead';
  language: 'en' | 'ar' | 'bilingual';
  lines: number;
  orientation?: 'portrait' | 'landscape';
  fontSize?: 'small' | 'medium' | 'large';
  margin?: 'narrow' | 'normal' | 'wide';
  /** With the company's logo in the header. */
  logo?: boolean;
  /** Each line's price, 1,250 when not given. */
  unitPrice?: number;
  /** Notes and a first line's description each longer than a page. */
  long?: boolean;
}

const receiptCases: PrintCase[] = (['split', 'centered', 'letterhead'] as const).flatMap((header) =>
  (['en', 'ar', 'bilingual'] as const).map((language) => ({ paper: 'receipt80' as const, header, language, lines: 1, unitPrice: 9_999_999.99 })),
);

/** The matrix CI prints: every paper, header layout and language at least once, and the cases most likely to fail. */
const sampledCases: PrintCase[] = [
  { paper: 'A4', header: 'split', language: 'en', lines: 40 },
  { paper: 'A4', header: 'letterhead', language: 'en', lines: 1 },
  { paper: 'A5', header: 'centered', language: 'ar', lines: 40 },
  { paper: 'Letter', header: 'letterhead', language: 'bilingual', lines: 40 },
  { paper: 'receipt80', header: 'split', language: 'bilingual', lines: 1 },
  { paper: 'receipt80', header: 'centered', language: 'ar', lines: 40 },
  { paper: 'A5', header: 'split', language: 'bilingual', lines: 40, fontSize: 'large', margin: 'wide', logo: true },
  { paper: 'A4', header: 'split', language: 'bilingual', lines: 150 },
  { paper: 'A5', header: 'letterhead', language: 'en', lines: 1, orientation: 'landscape' },
  { paper: 'Letter', header: 'letterhead', language: 'ar', lines: 1 },
  { paper: 'receipt80', header: 'letterhead', language: 'bilingual', lines: 1, unitPrice: 9_999_999.99, logo: true },
  { paper: 'A5', header: 'split', language: 'en', lines: 12, long: true },
];

/** Beyond the sample: every receipt layout and language, and the other lengths. Printed with PRINT_MATRIX=full. */
const fullCases: PrintCase[] = [
  ...sampledCases,
  ...receiptCases,
  { paper: 'A4', header: 'split', language: 'bilingual', lines: 40 },
  { paper: 'A4', header: 'centered', language: 'bilingual', lines: 12 },
  { paper: 'A5', header: 'split', language: 'ar', lines: 3, orientation: 'landscape' },
  { paper: 'Letter', header: 'split', language: 'en', lines: 3, orientation: 'landscape', fontSize: 'large' },
  { paper: 'A4', header: 'letterhead', language: 'bilingual', lines: 150, margin: 'narrow', fontSize: 'small' },
];

export const caseName = (c: PrintCase) =>
  [c.paper, c.orientation, c.header, c.language, c.lines, c.fontSize, c.margin, c.logo && 'logo', c.unitPrice && 'wide-amounts', c.long && 'long']
    .filter(Boolean)
    .join('-');

/** Each case once: the sets above overlap. */
const unique = (cases: PrintCase[]) => cases.filter((c, index) => cases.findIndex((other) => caseName(other) === caseName(c)) === index);

export const printCases: PrintCase[] = process.env.PRINT_MATRIX === 'full' ? unique(fullCases) : sampledCases;

export const fixture = {
  company: {
    companyName: 'Al-Rafidain General Trading and Contracting Establishment',
    companyNameArabic: 'مؤسسة الرافدين العامة للتجارة والمقاولات والتوزيع',
    tagline: 'Industrial supplies and distribution since 1990',
    taglineArabic: 'تجهيزات صناعية وتوزيع منذ ١٩٩٠',
    address: 'Building 14, Al-Karrada District, Baghdad',
    addressArabic: 'مبنى ١٤، حي الكرادة، بغداد',
    phone: '+964 770 123 4567',
    email: 'accounts@rafidain-trading.example',
    website: 'www.rafidain-trading.example',
    taxNumber: 'TX-99100-2231',
  },
  customer: {
    name: 'Mesopotamia Industrial Distribution and Logistics Company',
    nameArabic: 'شركة بلاد الرافدين للتوزيع الصناعي والخدمات اللوجستية',
    email: 'purchasing@mesopotamia-logistics.example',
    phone: '+964 781 555 0199',
    address: 'Warehouse 7, Industrial Zone, Basra',
    addressArabic: 'المستودع ٧، المنطقة الصناعية، البصرة',
    taxNumber: 'IQ-TAX-00452219',
    notes: '',
  },
  /** Arabic lam-alef on purpose: the notes caption ملاحظات and the words below. */
  notes: 'Delivery within 14 days of the order.',
  notesArabic: 'التسليم خلال ١٤ يوماً. لا توجد ملاحظات إضافية.',
  design: {
    showSignature: true,
    signerName: 'Layla Hassan',
    signerNameArabic: 'ليلى حسن',
    showDueDate: true,
    showNotes: true,
    showTaxNumbers: true,
    showCompanyContact: true,
    showCompanyAddress: true,
    showCustomerContact: true,
    watermarkType: 'text',
    watermarkText: 'COPY',
    watermarkTextArabic: 'نسخة',
    watermarkRotation: 0,
    showAmountInWords: true,
  },
  unitPrice: 1250,
  /** The grand total in words, by the number of lines (see amounts). */
  totalInWords: {
    1: {
      en: 'Two thousand five hundred twenty US dollars only',
      ar: 'فقط ألفان وخمسمئة وعشرون دولاراً أمريكياً لا غير',
    },
    40: {
      en: 'One hundred four thousand eight hundred ninety-five US dollars only',
      ar: 'فقط مئة وأربعة آلاف وثمانمئة وخمسة وتسعون دولاراً أمريكياً لا غير',
    },
  } as Record<number, { en: string; ar: string }>,
};

export interface PrintedCase {
  path: string;
  invoiceNumber: string;
  /** The pages the layout planned. */
  plannedPages: number;
  /** The text of the printed pages as laid out in the page (for the words the PDF must hold). */
  laidOutText: string;
  /** CSS px of the table's text, as the page computes it. */
  cellFontPx: number;
}

/** Texts longer than an A5 page, each word once: found again word by word on the pages. */
const longNotes = Array.from({ length: 90 }, (_, i) => `Term T${i + 1}x: goods remain ours until paid in full.`).join('\n');
const longDescription = Array.from({ length: 500 }, (_, i) => `w${i + 1}q`).join(' ');
const longWords = [...longNotes.matchAll(/T\d+x/g), ...longDescription.matchAll(/w\d+q/g)].map((match) => match[0]);

const isoDay = (offset: number) => new Date(Date.now() + offset * 86_400_000).toISOString().slice(0, 10);

/** The matrix's company and customer, and the folder its PDFs are written to. */
export interface Matrix {
  companyId: number;
  customerId: number;
  folder: string;
}

/** Sets the company, its customer and a folder up once for the matrix. */
export async function setUpMatrix(engine: PrintEngine): Promise<Matrix> {
  const { activeCompanyId: companyId } = await engine.op<{ activeCompanyId: number }>('loadSettings');
  await engine.op('updateCompany', { companyId, fields: fixture.company });
  const customerId = await engine.op<number>('createCustomer', { companyId, customer: fixture.customer });
  return { companyId, customerId, folder: mkdtempSync(join(tmpdir(), 'tallyvane-print-matrix-')) };
}

/** Prints one case's invoice to a PDF file. */
export async function printCase(
  engine: PrintEngine,
  matrix: Matrix,
  c: PrintCase,
): Promise<PrintedCase> {
  const base = await engine.op<Record<string, unknown>>('defaultDesign');
  const invoiceDesign = {
    ...base,
    ...fixture.design,
    paperSize: c.paper,
    headerLayout: c.header,
    orientation: c.orientation ?? 'portrait',
    fontSize: c.fontSize ?? 'medium',
    margin: c.margin ?? 'normal',
  };
  const logo = c.logo ? await engine.evaluate<string>(logoScript) : '';
  await engine.op('updateCompany', { companyId: matrix.companyId, fields: { invoiceDesign, logo } });
  const id = await engine.op<number>('createInvoice', {
    companyId: matrix.companyId,
    status: 'draft',
    draft: {
      quotationNumber: 'QT-2026-0042',
      invoiceDate: isoDay(0),
      dueDate: isoDay(30),
      customerId: matrix.customerId,
      currency: 'USD',
      language: c.language,
      items: Array.from({ length: c.lines }, (_, i) => ({
        key: `k${i}`,
        productId: null,
        description: c.long && i === 0 ? longDescription : `Item ${i + 1} industrial distribution equipment`,
        descriptionArabic: 'معدات توزيع صناعية للمستودعات',
        quantity: 2,
        unitPrice: c.unitPrice ?? fixture.unitPrice,
      })),
      discount: 100,
      taxRate: 5,
      notes: c.long ? longNotes : fixture.notes,
      notesArabic: fixture.notesArabic,
    },
  });
  const { invoiceNumber } = await engine.op<{ invoiceNumber: string }>('getInvoice', { invoiceId: id });
  const path = join(matrix.folder, `${caseName(c)}.pdf`);
  await engine.print(`/invoices/${id}`, invoiceNumber, path);
  // PRINT_MATRIX_OUT keeps a copy of every PDF, to look at its pages.
  if (process.env.PRINT_MATRIX_OUT) copyFileSync(path, join(process.env.PRINT_MATRIX_OUT, `${engine.name}-${caseName(c)}.pdf`));
  // Text node by text node: a cell's text must not run into the next cell's.
  const laidOutText = await engine.evaluate<string>(`const walk = document.createTreeWalker(document.getElementById('print-pages'), NodeFilter.SHOW_TEXT);
    const parts = []; while (walk.nextNode()) parts.push(walk.currentNode.data); return parts.join(' ');`);
  const cellFontPx = await engine.evaluate<number>(
    "return parseFloat(getComputedStyle(document.querySelector('.doc-items td')).fontSize)",
  );
  const plannedPages = await engine.evaluate<number>("return document.querySelectorAll('#print-pages > .print-page').length");
  return { path, invoiceNumber, plannedPages, laidOutText, cellFontPx };
}

/** A 320 × 160 logo, wider than high as most are, drawn on the page's canvas. */
const logoScript = `const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [320, 160];
  const context = canvas.getContext('2d');
  context.fillStyle = '#0f766e';
  context.fillRect(10, 10, 300, 140);
  return canvas.toDataURL('image/png');`;

const money = (amount: number) => amount.toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const englishDate = (offset: number) =>
  new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' }).format(
    new Date(`${isoDay(offset)}T00:00:00Z`),
  );

/** The amounts of a case's invoice: 2 × the price a line, 100 off, 5 % tax. */
function amounts(c: PrintCase) {
  const subtotal = Math.round(c.lines * 2 * (c.unitPrice ?? fixture.unitPrice) * 100) / 100;
  const tax = Math.round((subtotal - 100) * 5) / 100;
  return { subtotal: money(subtotal), grand: money(subtotal - 100 + tax) };
}

/**
 * HarfBuzz's advances, in ems of Cairo at `weight`, for the lam-alef
 * presentation form `form`: as the ligature, and as two letters without it.
 * A final form is shaped after a joining beh.
 */
function shapedLamAlef(form: string, weight: number): { ligature: number; letters: number } {
  const code = form.codePointAt(0)! - 0xfef5;
  const pair = `\u0644${['\u0622', '\u0623', '\u0625', '\u0627'][code >> 1]}`;
  const final = code % 2 === 1;
  const text = final ? `\u0628${pair}` : pair;
  const file = `cairo-arabic-${weight}-normal`;
  const sum = (glyphs: { advance: number }[]) => glyphs.reduce((total, g) => total + g.advance, 0);
  // Shaped right to left: the pair's glyphs come first, the beh's last.
  const ligature = harfBuzzShape('cairo', file, text);
  const letters = harfBuzzShape('cairo', file, text, '-rlig,-liga,-calt');
  return {
    ligature: sum(ligature.slice(0, final ? -1 : undefined)),
    letters: sum(letters.slice(0, final ? -1 : undefined)),
  };
}

/** The page holding the first word `text`, from 1; 0 when none does. */
const pageOf = (pages: PrintedPage[], text: string) =>
  pages.findIndex((page) => page.words.some((w) => w.text.split(/\s/).includes(text))) + 1;

/** The middle of the watermark's words on the page, from 0 (top) to 1 (bottom). */
function watermarkMiddle(page: PrintedPage): number {
  const words = page.words.filter((w) => w.text === 'COPY' || hasArabicWord({ ...page, words: [w] }, 'نسخة'));
  if (!words.length) return NaN;
  const top = Math.min(...words.map((w) => w.yMin));
  const bottom = Math.max(...words.map((w) => w.yMax));
  return (top + bottom) / 2 / page.height;
}

/**
 * The matrix's tests for one engine: each case printed once, then its PDF
 * read back for what a customer checks on paper.
 */
export function printMatrixTests(engine: PrintEngine): void {
  let matrix: Matrix;
  beforeAll(async () => {
    matrix = await setUpMatrix(engine);
  });
  afterAll(() => {
    if (matrix) rmSync(matrix.folder, { recursive: true, force: true });
  });
  describe.each(printCases)('$paper, $header header, $language, $lines lines', (c) => {
    let printed: PrintedCase;
    let pages: PrintedPage[];
    const arabic = c.language !== 'en' || c.header === 'letterhead';
    const latin = c.language !== 'ar';

    beforeAll(async () => {
      printed = await printCase(engine, matrix, c);
      pages = printedPages(printed.path);
    }, 120_000);

    test('the engine prints exactly the pages the layout planned', () => {
      expect(pages).toHaveLength(printed.plannedPages);
    });

    test.runIf(c.long)('a block taller than a page is printed across pages, every line of it once', () => {
      const counts = new Map<string, number>();
      for (const page of pages) for (const word of page.words) counts.set(word.text.replace(/:$/, ''), (counts.get(word.text.replace(/:$/, '')) ?? 0) + 1);
      expect(longWords.filter((word) => counts.get(word) !== 1)).toEqual([]);
    });

    test('amounts, numbers, dates, phones and codes are searchable, each whole on one line', () => {
      const { subtotal, grand } = amounts(c);
      const tokens = [printed.invoiceNumber, 'QT-2026-0042', fixture.customer.phone, fixture.customer.taxNumber, grand, subtotal];
      if (c.header !== 'letterhead') tokens.push(fixture.company.phone, fixture.company.taxNumber);
      if (latin) tokens.push(englishDate(0), englishDate(30), 'Tax (5%)');
      // The currency stays on the line of its amount.
      const price = money(c.unitPrice ?? fixture.unitPrice);
      tokens.push(latin ? `USD ${price}` : price);
      expect(splitTokens(printed.path, tokens)).toEqual([]);
    });

    test.runIf(arabic)('Arabic is drawn with its lam-alef ligatures, read back right, and no word is split', () => {
      const glyphs = drawnGlyphs(printed.path);
      // Every lam-alef the page spells is drawn as one ligature glyph, the one
      // HarfBuzz shapes for it: its advance is the ligature's, not the two letters'.
      const ligatures = glyphs.filter((g) => isLamAlef(g.char));
      expect(ligatures).toHaveLength(lamAlefPairs(printed.laidOutText));
      for (const glyph of ligatures.filter((g) => /Cairo-(Regular|Bold)$/.test(g.font))) {
        const shaped = shapedLamAlef(glyph.char, glyph.font.endsWith('Bold') ? 700 : 400);
        expect(glyph.advance).toBeCloseTo(shaped.ligature, 2);
        expect(glyph.advance).not.toBeCloseTo(shaped.letters, 2);
      }
      // MuPDF reads the shaped text back in the right spelling.
      const spelt = ['والمقاولات', 'ملاحظات', 'الإجمالي'].filter((word) => arabicWordsOf(printed.laidOutText).includes(word));
      expect(spelt.length).toBeGreaterThan(0);
      expect(mupdfArabicWords(printed.path)).toEqual(expect.arrayContaining(spelt));
      expect(brokenArabicWords(pages, printed.laidOutText, engine.dropsUnmappedLigatures)).toEqual([]);
    });

    const inWords = c.unitPrice === undefined && c.fontSize === undefined ? fixture.totalInWords[c.lines] : undefined;
    test.runIf(inWords !== undefined)('the total is written out in words in the page\'s languages, on the page of the grand total', () => {
      const words = inWords!;
      const grandPage = pageOf(pages, amounts(c).grand);
      if (latin) {
        // Lines joined again; poppler drops the hyphen of a line broken after one.
        const flat = (text: string) => text.replace(/-\s*/g, '').replace(/\s+/g, ' ');
        expect(flat(pageText(printed.path, grandPage))).toContain(flat(words.en));
      }
      if (c.language !== 'en') {
        // Read by their letters. لا, and an alif carrying tanween (دولاراً), are
        // single ligature glyphs in Cairo that WebKit's PDF writer maps to no letters.
        const readable = (word: string) => (engine.dropsUnmappedLigatures ? word.replace(/\u0627\u064b/g, '') : word);
        const missing = arabicWordsOf(words.ar).filter((word) => word !== 'لا' && !hasArabicWord(pages[grandPage - 1], readable(word)));
        expect(missing).toEqual([]);
      }
    });

    test.runIf(latin)('no English word is broken across lines', () => {
      expect(brokenLatinWords(pages, printed.laidOutText)).toEqual([]);
    });

    test.runIf(latin)('the text prints at true size, nothing shrunk to fit', () => {
      // The document number in the details (the topmost: the page's foot has
      // it too), set in Inter at the paper's text size; poppler boxes a word
      // by Inter's ascent and descent, 1.2109 em.
      const numbers = pages[0].words.filter((w) => w.text === printed.invoiceNumber);
      const word = numbers.reduce((top, w) => (w.yMin < top.yMin ? w : top));
      // Within 2 %: engines round text sizes a little; a page shrunk to fit was 5–7 % smaller.
      expect((word.yMax - word.yMin) / 1.2109 / (printed.cellFontPx * 0.75)).toBeGreaterThan(0.98);
      expect((word.yMax - word.yMin) / 1.2109 / (printed.cellFontPx * 0.75)).toBeLessThan(1.02);
    });

    test('the watermark is in the middle of every page and nothing prints in the margins', () => {
      for (const page of pages) expect(watermarkMiddle(page)).toBeCloseTo(0.5, 1);
      const marginMm = c.paper === 'receipt80' ? 4 : c.margin === 'narrow' ? 6 : 12;
      const marginPt = (marginMm * 72) / 25.4 - 2;
      expect(wordsInMargins(pages, marginPt)).toEqual([]);
    });

    if (c.paper === 'receipt80') {
      test('the receipt is one page 80 mm wide, ending within 8 mm below its last content', () => {
        expect(pages).toHaveLength(1);
        expect(pageSizeMm(printed.path)[0]).toBe(80);
        expect(blankBelowInkMm(printed.path)).toBeLessThanOrEqual(8);
      });
    } else if (c.lines <= 3) {
      test('a short document wastes no page: one page on a portrait sheet at medium text; elsewhere the head never alone', () => {
        if (!c.orientation && (c.fontSize ?? 'medium') === 'medium') expect(pages).toHaveLength(1);
        expect(pageOf(pages, fixture.customer.email)).toBe(1);
        // The totals come with the last row.
        const { grand } = amounts(c);
        const holdsRow = (page: PrintedPage) => (latin ? page.words.some((w) => w.text === 'Item') : hasArabicWord(page, 'للمستودعات'));
        const lastRow = pages.length - [...pages].reverse().findIndex(holdsRow);
        expect(lastRow).toBe(pageOf(pages, grand));
      });
    } else if (c.lines > 3) {
      test('every page has the table header, the document number and "Page n of m"; blocks stay whole', () => {
        expect(pages.length).toBeGreaterThan(1);
        pages.forEach((page, index) => {
          const text = pageText(printed.path, index + 1);
          expect(text).toContain(printed.invoiceNumber);
          if (latin) expect(text).toContain(`Page ${index + 1} of ${pages.length}`);
          else expect(hasArabicWord(page, 'صفحة') && text.includes(String(pages.length))).toBe(true);
          // The header of the items table on every page holding rows (all
          // but a first taken by a tall header, and a last holding what
          // follows the totals).
          const rows = page.words.some((w) => w.text === 'Item') || hasArabicWord(page, 'للمستودعات');
          const header = latin ? page.words.some((w) => w.text === 'Description') : hasArabicWord(page, 'الوصف');
          if (rows) expect(header).toBe(true);
        });
        const { subtotal, grand } = amounts(c);
        // Totals, and the sign-off under them, on one page; the party whole.
        expect(pageOf(pages, subtotal)).toBe(pageOf(pages, grand));
        // The sign-off under them: on their page, or where it does not fit
        // there, at the top of the next with what follows it.
        const signer = latin ? pageOf(pages, 'Hassan') : pages.findIndex((page) => hasArabicWord(page, 'التوقيع')) + 1;
        // (Notes longer than a page go on below the totals first.)
        if (!c.long) expect([pageOf(pages, grand), pageOf(pages, grand) + 1]).toContain(signer);
        const party = pageOf(pages, fixture.customer.email);
        expect(party).toBe(pageOf(pages, fixture.customer.taxNumber));
        if (latin) expect(party).toBe(pageOf(pages, 'Mesopotamia'));
        if (c.language === 'bilingual') expect(splitRows(pages)).toEqual([]);
      });
    }
  });
}
