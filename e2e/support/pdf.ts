// Reading printed PDF files back with poppler's tools.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const run = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });

/** The first page's size in whole millimetres, width then height. */
export function pageSizeMm(path: string): [number, number] {
  const match = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(run('pdfinfo', path))!;
  const mm = (pts: string) => Math.round((Number(pts) * 25.4) / 72);
  return [mm(match[1]), mm(match[2])];
}

export function pageCount(path: string): number {
  return Number(/Pages:\s+(\d+)/.exec(run('pdfinfo', path))![1]);
}

/** pdffonts' rows: name, type, encoding, emb, sub, uni, object, id. */
export function embeddedFonts(path: string): string[][] {
  return run('pdffonts', path)
    .split('\n')
    .slice(2)
    .filter(Boolean)
    .map((line) => line.split(/\s+/));
}

/** The text in reading order without the embedding controls pdftotext puts around right-to-left runs. */
export function plainText(path: string): string {
  return run('pdftotext', path, '-').replace(/[\u202a-\u202e\u2066-\u2069]/g, '');
}

export interface Word {
  text: string;
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

export interface PrintedPage {
  /** In points, as are the words' boxes (y grows downwards). */
  height: number;
  words: Word[];
}

/** Every page's words with their boxes. */
export function printedPages(path: string): PrintedPage[] {
  return run('pdftotext', '-bbox', path, '-')
    .split('<page ')
    .slice(1)
    .map((page) => ({
      height: Number(/height="([\d.]+)"/.exec(page)![1]),
      words: [...page.matchAll(/xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)].map(
        (m) => ({ xMin: Number(m[1]), yMin: Number(m[2]), xMax: Number(m[3]), yMax: Number(m[4]), text: m[5] }),
      ),
    }));
}

/** Where on its page, from 0 (top) to 1 (bottom), the middle of the first word `text` is. */
export function verticalPlace(page: PrintedPage, text: string): number {
  const word = page.words.find((w) => w.text === text)!;
  return (word.yMin + word.yMax) / 2 / page.height;
}

const arabic = /[\u0600-\u06ff\ufb50-\ufdff\ufe70-\ufeff]/;

/**
 * The English item descriptions `Item N` whose Arabic line is not printed right
 * below them on the same page: rows split across pages. The invoice's items
 * must be described `Item N` with any Arabic description.
 */
export function splitRows(pages: PrintedPage[]): string[] {
  const split: string[] = [];
  for (const page of pages) {
    page.words.forEach((word, index) => {
      if (word.text !== 'Item') return;
      const below = page.words.some(
        (w) => arabic.test(w.text) && w.yMin > word.yMin + 4 && w.yMin < word.yMax + 16 && Math.abs(w.xMin - word.xMin) < 60,
      );
      if (!below) split.push(`Item ${page.words[index + 1]?.text}`);
    });
  }
  return split;
}

/** The words whose middle lies closer than `marginPt` to the top or bottom edge of their page. */
export function wordsInMargins(pages: PrintedPage[], marginPt: number): string[] {
  return pages.flatMap((page, index) =>
    page.words
      .filter((w) => (w.yMin + w.yMax) / 2 < marginPt || (w.yMin + w.yMax) / 2 > page.height - marginPt)
      .map((w) => `page ${index + 1}: ${w.text} at ${w.yMin.toFixed(0)}–${w.yMax.toFixed(0)} pt`),
  );
}

/**
 * The middle, in mm from the page's top-left corner, of the pixels on the
 * first page that are close to the colour `rgb` (the page rendered at 100 dpi).
 */
export function inkCentreMm(path: string, rgb: [number, number, number]): { x: number; y: number } {
  const ink = inkOf(path, rgb);
  return { x: ink.sumX / ink.count, y: ink.sumY / ink.count };
}

/** The box, in mm from the top-left corner of the first page, that holds every pixel of the colour `rgb`. */
export function inkBoxMm(path: string, rgb: [number, number, number]): { left: number; right: number; top: number; bottom: number } {
  const { left, right, top, bottom } = inkOf(path, rgb);
  return { left, right, top, bottom };
}

/** The pixels of a colour on the first page at 100 dpi, in mm: their sums, count and extent. */
function inkOf(path: string, rgb: [number, number, number]) {
  const dpi = 100;
  const prefix = path.replace(/\.pdf$/, '') + '-page1';
  execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', path, prefix]);
  const image = readFileSync(`${prefix}.ppm`);
  // A binary PPM: "P6", width, height and the largest value, then RGB bytes.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(image.subarray(0, 40).toString('latin1'))!;
  const width = Number(header[1]);
  const pixels = image.subarray(header[0].length);
  const mm = (px: number) => ((px + 0.5) * 25.4) / dpi;
  const ink = { sumX: 0, sumY: 0, count: 0, left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
  for (let at = 0, i = 0; at < pixels.length; at += 3, i++) {
    if (Math.abs(pixels[at] - rgb[0]) + Math.abs(pixels[at + 1] - rgb[1]) + Math.abs(pixels[at + 2] - rgb[2]) > 90) continue;
    const [x, y] = [mm(i % width), mm(Math.floor(i / width))];
    ink.sumX += x;
    ink.sumY += y;
    ink.count++;
    ink.left = Math.min(ink.left, x);
    ink.right = Math.max(ink.right, x);
    ink.top = Math.min(ink.top, y);
    ink.bottom = Math.max(ink.bottom, y);
  }
  if (ink.count === 0) throw new Error(`No ink of rgb(${rgb.join(', ')}) on the first page of ${path}`);
  return ink;
}

/** One page's text in reading order, compatibility forms turned into letters. */
export function pageText(path: string, page: number): string {
  return run('pdftotext', '-f', String(page), '-l', String(page), path, '-')
    .replace(/[\u202a-\u202e\u2066-\u2069]/g, '')
    .normalize('NFKC');
}

// Letters with their marks (tanween, shadda and the like), and their presentation forms.
const ARABIC_LETTERS = /[\u0621-\u065f\ufb50-\ufdff\ufe70-\ufefc]+/g;

/** A word's letters in a fixed order: extractors disagree on the order of a ligature's letters, never on which they are. */
const letterSet = (word: string) => [...word.normalize('NFKC')].filter((c) => /[\u0621-\u064a]/.test(c)).sort().join('');

/** The Arabic words of a text, split at anything that is not an Arabic letter. */
export function arabicWordsOf(text: string): string[] {
  return text.normalize('NFKC').match(ARABIC_LETTERS) ?? [];
}

/** True when every letter of `part` (sorted) is found in `whole` (sorted), as often. */
function within(part: string, whole: string): boolean {
  let at = 0;
  for (const letter of part) {
    at = whole.indexOf(letter, at);
    if (at < 0) return false;
    at++;
  }
  return true;
}

/**
 * The Arabic words printed that are no word of `expected`: the pieces of a
 * word split across lines. Compared by their letters, whatever order the
 * extractor gives a ligature's letters in. A piece that makes a word with
 * pieces beside it on the same line is no split: poppler cuts some words
 * where a mark or a wide gap sits (يوماً as يوم ا ً). With `lettersMayBeMissing`
 * (a PDF writer that drops the letters of a ligature glyph it finds no
 * character for), a piece whose letters all belong to a known word is enough.
 */
export function brokenArabicWords(pages: PrintedPage[], expected: string, lettersMayBeMissing = false): string[] {
  const known = new Set(arabicWordsOf(expected).map(letterSet));
  const fits = (words: Word[]) => {
    const letters = letterSet(words.flatMap((w) => arabicWordsOf(w.text)).join(''));
    return known.has(letters) || (lettersMayBeMissing && [...known].some((word) => within(letters, word)));
  };
  return pages.flatMap((page) =>
    page.words
      .filter((word) => {
        const pieces = arabicWordsOf(word.text).filter((piece) => letterSet(piece) !== '');
        if (pieces.every((piece) => known.has(letterSet(piece)))) return false;
        const line = page.words.filter((w) => Math.abs(w.yMin - word.yMin) < 3);
        const at = line.indexOf(word);
        for (let from = Math.max(0, at - 2); from <= at; from++) {
          for (let to = at; to <= Math.min(line.length - 1, at + 2); to++) if (fits(line.slice(from, to + 1))) return false;
        }
        return true;
      })
      .map((word) => word.text),
  );
}

/** The Latin words printed that are no word of `expected`: the pieces of a word split across lines. */
export function brokenLatinWords(pages: PrintedPage[], expected: string): string[] {
  // Compared in lower case: section titles print in capitals.
  const known = new Set(expected.toLowerCase().match(/[a-z]+/g));
  return pages.flatMap((page) =>
    joinedOnTheirLine(page.words)
      .flatMap((text) => text.match(/[A-Za-z]+/g) ?? [])
      .filter((piece) => !known.has(piece.toLowerCase())),
  );
}

/**
 * The words' texts, a word joined to the one before it when it follows it on
 * the same line with next to no gap: poppler cuts letter-spaced capitals
 * where WebKit places a glyph apart (BILL as BIL L).
 */
function joinedOnTheirLine(words: Word[]): string[] {
  const texts: string[] = [];
  words.forEach((word, index) => {
    const before = words[index - 1];
    const height = word.yMax - word.yMin;
    const touching = before && Math.abs(before.yMin - word.yMin) < 1 && word.xMin - before.xMax >= 0 && word.xMin - before.xMax < height * 0.15;
    if (touching) texts[texts.length - 1] += word.text;
    else texts.push(word.text);
  });
  return texts;
}

/** True when the page holds the Arabic word, in whatever order its ligatures' letters came out. */
export function hasArabicWord(page: PrintedPage, word: string): boolean {
  return page.words.some((w) => arabicWordsOf(w.text).some((found) => letterSet(found) === letterSet(word)));
}

/** The tokens not found whole on one line of the text: split across lines. */
export function splitTokens(path: string, tokens: string[]): string[] {
  const lines = plainText(path).split('\n');
  return tokens.filter((token) => !lines.some((line) => line.includes(token)));
}

/**
 * The Arabic words as MuPDF reads them: it gives right-to-left runs in
 * visual order with shaped forms, so each run is turned back into reading
 * order and its forms into letters (a ligature's letters stay in order).
 */
export function mupdfArabicWords(path: string): string[] {
  const visual = execFileSync('mutool', ['draw', '-q', '-F', 'txt', '-o', '-', path], { encoding: 'utf8' });
  return (visual.match(ARABIC_LETTERS) ?? []).map((run) => [...run].reverse().join('').normalize('NFKC'));
}

export interface DrawnGlyph {
  /** The character MuPDF gives the glyph; a shaped form for Arabic. */
  char: string;
  font: string;
  /** Advance in ems. */
  advance: number;
}

/** Every glyph drawn on every page, in drawing order. */
export function drawnGlyphs(path: string): DrawnGlyph[] {
  const trace = execFileSync('mutool', ['draw', '-q', '-F', 'trace', '-o', '-', path], {
    encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024,
  });
  const glyphs: DrawnGlyph[] = [];
  for (const span of trace.split('<span ').slice(1)) {
    const font = /font="([^"]*)"/.exec(span)![1];
    for (const g of span.matchAll(/<g unicode="([^"]*)"[^>]*adv="([\d.]+)"/g)) {
      glyphs.push({ char: g[1], font, advance: Number(g[2]) });
    }
  }
  return glyphs;
}

/** Arabic lam-alef ligature glyphs: the presentation forms U+FEF5–U+FEFC. */
export const isLamAlef = (char: string) => /^[\ufef5-\ufefc]$/.test(char);

/** How many lam-alef pairs (لا لأ لإ لآ) a text spells. */
export const lamAlefPairs = (text: string) => (text.match(/\u0644[\u0627\u0623\u0625\u0622]/g) ?? []).length;

/**
 * How far, in mm, the lowest ink of the first page lies above the page's
 * bottom edge (read from a rendering at 72 dpi).
 */
export function blankBelowInkMm(path: string): number {
  const pgm = execFileSync('pdftoppm', ['-gray', '-r', '72', '-f', '1', '-l', '1', path]);
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(pgm.subarray(0, 64).toString('latin1'))!;
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = pgm.subarray(header[0].length);
  let lowest = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (pixels[y * width + x] < 200) {
        lowest = y;
        break;
      }
    }
  }
  return ((height - 1 - lowest) * 25.4) / 72;
}
