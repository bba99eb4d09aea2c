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
  const dpi = 100;
  const prefix = path.replace(/\.pdf$/, '') + '-page1';
  execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', path, prefix]);
  const image = readFileSync(`${prefix}.ppm`);
  // A binary PPM: "P6", width, height and the largest value, then RGB bytes.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(image.subarray(0, 40).toString('latin1'))!;
  const width = Number(header[1]);
  const pixels = image.subarray(header[0].length);
  let [sumX, sumY, count] = [0, 0, 0];
  for (let at = 0, i = 0; at < pixels.length; at += 3, i++) {
    if (Math.abs(pixels[at] - rgb[0]) + Math.abs(pixels[at + 1] - rgb[1]) + Math.abs(pixels[at + 2] - rgb[2]) > 90) continue;
    sumX += i % width;
    sumY += Math.floor(i / width);
    count++;
  }
  if (count === 0) throw new Error(`No ink of rgb(${rgb.join(', ')}) on the first page of ${path}`);
  const mm = (px: number) => ((px + 0.5) * 25.4) / dpi;
  return { x: mm(sumX / count), y: mm(sumY / count) };
}
