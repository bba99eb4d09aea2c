// The printed pages, laid out by us rather than by the print engine. Engines
// differ in what they keep together at a page break (WebKit keeps neither a
// table row nor a block whole, repeats no table header and prints a fixed
// watermark on the first page only), so for print the document is measured at
// its printed width and its blocks are placed page by page: one box per sheet,
// each with the table header, the watermark and, on documents of more than
// one page, the document number and "Page n of m" at its foot.
import { contentArea, isReceiptPaper, type InvoiceDesign } from '../records/design';
import { documentCaption } from './captions';
import type { DocumentLanguage } from './textForms';

const PAGES_ID = 'print-pages';
const PX_PER_MM = 96 / 25.4;
/** Room kept free at each page's foot for the engines' rounding of line heights. */
const SLACK_PX = 8;
/**
 * A sheet is this much shorter than its page area: WebKit's page area comes
 * out a little shorter than the paper's, and a sheet that overflows its page
 * by a hair sends an empty page out after it.
 */
const SHEET_SHORTFALL_MM = 2;
/** Blocks that never open a page alone: they take the block before them along. */
const KEEP_WITH_PREVIOUS = ['doc-header-letterhead', 'doc-bottom', 'doc-signoff', 'doc-footer', 'doc-contact-footer', 'doc-powered-by'];

/** One thing placed whole on a page: a block of the paper or a row of the items table. */
export interface PrintUnit {
  /** Height when it opens a page (a row then brings the table header along). */
  first: number;
  /** Room it takes below the unit before it, the gap between them included. */
  follow: number;
  keepWithPrevious: boolean;
}

/**
 * Splits the units into pages of at most `room` px: the first index of each
 * page. A unit that keeps with the one before it takes that one to the next
 * page too, as long as the page it leaves keeps something; a unit taller than
 * a page gets a page of its own.
 */
export function paginate(units: PrintUnit[], room: number): number[] {
  const starts = [0];
  let used = 0;
  units.forEach((unit, index) => {
    const start = starts[starts.length - 1];
    if (index === start) {
      used = unit.first;
      return;
    }
    if (used + unit.follow <= room) {
      used += unit.follow;
      return;
    }
    let next = index;
    while (next > start + 1 && units[next].keepWithPrevious) next--;
    starts.push(next);
    used = units[next].first;
    for (let moved = next + 1; moved <= index; moved++) used += units[moved].follow;
  });
  return starts;
}

interface Placed extends PrintUnit {
  node: HTMLElement;
  row: boolean;
  /** The height it is held at in print (see heldHeight). */
  held: number;
}

export interface PrintLayout {
  pages: number;
  /** The content height of a page in CSS px: a receipt's is its content's whole length. */
  contentHeightPx: number;
}

/** Removes the printed pages; printing then shows the screen as it is. */
export function clearPrintPages(): void {
  document.getElementById(PAGES_ID)?.remove();
  document.documentElement.classList.remove('print-laid-out');
}

/** Lays the shown paper out as printed pages for the design's paper, replacing earlier ones. */
export function layOutPrintPages(paper: HTMLElement, design: InvoiceDesign): PrintLayout {
  clearPrintPages();
  const area = contentArea(design);
  const container = document.createElement('div');
  container.id = PAGES_ID;
  container.className = 'print-pages';
  container.style.width = `${area.width}mm`;
  document.body.appendChild(container);

  const receipt = isReceiptPaper(design);
  const measure = sheet(paper, receipt);
  container.appendChild(measure);
  const watermark = paper.querySelector<HTMLElement>(':scope > .doc-watermark');
  for (const child of paper.children) {
    if (child !== watermark) measure.appendChild(child.cloneNode(true));
  }
  const table = measure.querySelector<HTMLTableElement>(':scope > table.doc-items');
  if (table) fixColumns(table);
  const units = measureUnits(measure, table);

  const sheetHeightMm = (area.height ?? 0) - SHEET_SHORTFALL_MM;
  const pageRoom = receipt ? Infinity : sheetHeightMm * PX_PER_MM - SLACK_PX;
  // A document marked one page (a payment's receipt) is never split: when it
  // is longer than its sheet it is printed smaller to fit.
  const onePage = paper.dataset.onePage === 'true';
  let starts = receipt || onePage ? [0] : paginate(units, pageRoom);
  if (starts.length > 1) starts = paginate(units, pageRoom - folioHeight(measure, paper));
  const measuredPx = measure.getBoundingClientRect().height;
  const contentHeightPx = receipt ? measuredPx : sheetHeightMm * PX_PER_MM;
  const shrink = onePage && measuredPx > pageRoom ? pageRoom / measuredPx : 1;
  measure.remove();

  starts.forEach((start, index) => {
    const end = starts[index + 1] ?? units.length;
    const page = sheet(paper, receipt);
    page.style.setProperty('--print-page-height', receipt ? `${contentHeightPx}px` : `${sheetHeightMm}mm`);
    if (index < starts.length - 1) page.classList.add('print-page-break');
    // Zoom rather than a transform: the page keeps its width and takes only the height it is drawn at.
    if (shrink < 1) page.style.zoom = String(shrink);
    fillPage(page, units.slice(start, end), table);
    if (watermark) page.appendChild(watermark.cloneNode(true));
    if (starts.length > 1) page.appendChild(folio(paper, index + 1, starts.length));
    container.appendChild(page);
  });
  document.documentElement.classList.add('print-laid-out');
  return { pages: starts.length, contentHeightPx };
}

/**
 * An empty copy of the paper (classes, language, direction, style) for one
 * printed page: a sheet of paper, or a receipt's roll.
 */
function sheet(paper: HTMLElement, receipt: boolean): HTMLElement {
  const page = paper.cloneNode(false) as HTMLElement;
  page.classList.add('print-page', receipt ? 'print-roll' : 'print-sheet');
  // The page area gives the width; only a sheet of a paper with a height has one.
  page.style.removeProperty('width');
  page.style.removeProperty('min-height');
  return page;
}

/** Fixes the columns at their measured widths, so every page's part of the table lines up. */
function fixColumns(table: HTMLTableElement): void {
  const widths = [...table.querySelectorAll('thead th')].map((cell) => cell.getBoundingClientRect().width);
  const columns = document.createElement('colgroup');
  for (const width of widths) {
    const column = document.createElement('col');
    column.style.width = `${width}px`;
    columns.appendChild(column);
  }
  table.prepend(columns);
  table.style.tableLayout = 'fixed';
}

function measureUnits(measure: HTMLElement, table: HTMLTableElement | null): Placed[] {
  const top = measure.getBoundingClientRect().top;
  const head = table?.tHead?.getBoundingClientRect().height ?? 0;
  const units: Placed[] = [];
  let previousBottom = top;
  const add = (node: HTMLElement, row: boolean, keepWithPrevious: boolean) => {
    const box = node.getBoundingClientRect();
    const first = row ? head + box.height : box.height;
    units.push({ node, row, first, follow: box.bottom - previousBottom, keepWithPrevious, held: heldHeight(node, box.height) });
    previousBottom = box.bottom;
  };
  for (const child of [...measure.children] as HTMLElement[]) {
    if (child === table) {
      // The first row keeps the parties and the table's start with it.
      [...table.tBodies[0].rows].forEach((row, index) => add(row, true, index === 0));
    } else if (getComputedStyle(child).position !== 'absolute') {
      add(child, false, KEEP_WITH_PREVIOUS.some((name) => child.classList.contains(name)));
    }
  }
  // Written only once everything is measured: a write between two
  // measurements would lay the whole table out again for every row.
  const headRow = table?.tHead?.rows[0];
  if (headRow) holdHeight(headRow, heldHeight(headRow, headRow.getBoundingClientRect().height));
  for (const unit of units) holdHeight(unit.node, unit.held);
  return units;
}

/**
 * Units are held at least as tall in print as they were measured. WebKit
 * prints lines a little tighter than it lays them out, which moved everything
 * below (a freely placed stamp among it) up the page and away from where
 * Chromium prints it; held at their measured heights, the blocks sit where
 * the pages were planned in every engine.
 *
 * The value to hold a node of measured `height` at: a row's height includes
 * its cells' padding, a block's minimum height is its content's.
 */
function heldHeight(node: HTMLElement, height: number): number {
  if (node instanceof HTMLTableRowElement) return height;
  const style = getComputedStyle(node);
  if (style.boxSizing === 'border-box') return height;
  const frame = ['paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'] as const;
  return height - frame.reduce((sum, side) => sum + (parseFloat(style[side]) || 0), 0);
}

function holdHeight(node: HTMLElement, held: number): void {
  if (node instanceof HTMLTableRowElement) node.style.height = `${held}px`;
  else node.style.minHeight = `${held}px`;
}

/** Puts the units on the page, rows in a copy of the table with its header and columns. */
function fillPage(page: HTMLElement, units: Placed[], table: HTMLTableElement | null): void {
  let body: HTMLTableSectionElement | null = null;
  for (const unit of units) {
    if (!unit.row || !table) {
      body = null;
      page.appendChild(unit.node);
      continue;
    }
    if (!body) {
      const part = table.cloneNode(false) as HTMLTableElement;
      part.appendChild(table.querySelector('colgroup')!.cloneNode(true));
      part.appendChild(table.tHead!.cloneNode(true));
      body = part.appendChild(document.createElement('tbody'));
      page.appendChild(part);
    }
    body.appendChild(unit.node);
  }
}

function folioHeight(measure: HTMLElement, paper: HTMLElement): number {
  const line = measure.appendChild(folio(paper, 1, 1));
  const height = line.getBoundingClientRect().height;
  line.remove();
  return height;
}

/** The foot of a page of a longer document: its number at the start, "Page n of m" at the end. */
function folio(paper: HTMLElement, page: number, pages: number): HTMLElement {
  const language = (paper.dataset.language ?? 'en') as DocumentLanguage;
  const caption = documentCaption('pageOf', { page, pages });
  const line = document.createElement('div');
  line.className = 'print-folio';
  const number = document.createElement('span');
  number.className = 'ltr keep';
  number.dir = 'ltr';
  number.textContent = paper.dataset.number ?? '';
  const count = document.createElement('span');
  count.className = 'keep';
  if (language === 'bilingual') {
    const arabic = document.createElement('span');
    arabic.lang = 'ar';
    arabic.dir = 'rtl';
    arabic.className = 'bi-ar';
    arabic.textContent = caption.ar;
    count.append(arabic, ` / ${caption.en}`);
  } else {
    count.textContent = language === 'ar' ? caption.ar : caption.en;
  }
  line.append(number, count);
  return line;
}
