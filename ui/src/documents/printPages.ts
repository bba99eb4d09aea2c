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
/** Documents of up to this many lines are set tighter where that saves a page. */
const TIGHTEN_UP_TO_ROWS = 12;
const TIGHT_CLASS = 'print-tight';
/** Blocks that rather not open a page alone: they take the block before them along where both fit. */
const KEEP_WITH_PREVIOUS = ['doc-header-letterhead', 'doc-signoff', 'doc-footer', 'doc-contact-footer', 'doc-powered-by'];
/** Blocks that never open a page without the block before them: the totals come with the last row. */
const TIED_TO_PREVIOUS = ['doc-bottom'];

/** One thing placed whole on a page: a block of the paper or a row of the items table. */
export interface PrintUnit {
  /** Height when it opens a page (a row then brings the table header along). */
  first: number;
  /** Room it takes below the unit before it, the gap between them included. */
  follow: number;
  /** Goes to the next page with the unit before it rather than open a page alone, where a page can hold both. */
  keepWithPrevious: boolean;
  /** Never opens a page without the unit before it, unless the two are taller than a page (the totals and the last row). */
  tiedToPrevious?: boolean;
  /** Part of the document's head (header, title, parties): a page of nothing else is a wasted page. */
  heading?: boolean;
}

/**
 * Splits the units into pages of at most `room` px: the first index of each
 * page. A unit that keeps with the one before it takes that one to the next
 * page too (and so a chain of such units moves whole), as long as the chain
 * fits on a page and the page it leaves keeps more than the document's head;
 * otherwise the page is filled and the unit opens the next one. A unit tied
 * to the one before takes at least that one along. A unit taller than a page
 * gets a page of its own.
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
    const next = pageStart(units, start, index, room);
    starts.push(next);
    used = heightFrom(units, next, index);
  });
  return starts;
}

/** The height of the units `from`..`to` on a page that `from` opens. */
function heightFrom(units: PrintUnit[], from: number, to: number): number {
  let height = units[from].first;
  for (let at = from + 1; at <= to; at++) height += units[at].follow;
  return height;
}

/** Where the page after the one that `index` overflows starts (see paginate). */
function pageStart(units: PrintUnit[], start: number, index: number, room: number): number {
  const bound = (at: number) => units[at].keepWithPrevious || units[at].tiedToPrevious;
  let chain = index;
  while (chain > start + 1 && bound(chain)) chain--;
  // The whole chain, the units after `index` bound to it included: a chain
  // moved now and again later would leave a page holding a unit alone.
  let end = index;
  while (end + 1 < units.length && bound(end + 1)) end++;
  const movable = chain < index && !units[chain].tiedToPrevious && heightFrom(units, chain, end) <= room;
  if (movable && units.slice(start, chain).some((unit) => !unit.heading)) return chain;
  if (units[index].tiedToPrevious && index - 1 > start && heightFrom(units, index - 1, index) <= room) return index - 1;
  return index;
}

interface Placed extends PrintUnit {
  node: HTMLElement;
  row: boolean;
  /** The height it is held at in print (see heldHeight). */
  held: number;
  /** Of a unit taller than a page: its lines, to cut it between them. */
  lines?: Lines;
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
  // The earlier pages go; the root's class stays (changing it restyles the whole document).
  document.getElementById(PAGES_ID)?.remove();
  const area = contentArea(design);
  const container = document.createElement('div');
  container.id = PAGES_ID;
  // Laid out on screen only while measured: the pages themselves are laid
  // out once, by the print.
  container.className = 'print-pages measuring';
  container.style.width = `${area.width}mm`;
  document.body.appendChild(container);

  const receipt = isReceiptPaper(design);
  const areaPx = area.width * PX_PER_MM;
  const shownTable = paper.querySelector<HTMLTableElement>(':scope > table.doc-items');
  // Read while the shown paper is laid out already, before anything is added:
  // a read after would lay the whole document out once more.
  const columns = shownTable ? columnWidths(shownTable, areaPx) : null;
  const measure = sheet(paper, receipt);
  container.appendChild(measure);
  const watermark = paper.querySelector<HTMLElement>(':scope > .doc-watermark');
  // All copied before any is added: a copy added makes reading the next
  // original's pictures lay the whole document out.
  const copies = [...paper.children].filter((child) => child !== watermark).map((child) => copyWithPictures(child as HTMLElement));
  measure.append(...copies);
  const table = measure.querySelector<HTMLTableElement>(':scope > table.doc-items');
  if (table && columns) fixColumns(table, columns);
  const sheetHeightMm = (area.height ?? 0) - SHEET_SHORTFALL_MM;
  const pageRoom = receipt ? Infinity : sheetHeightMm * PX_PER_MM - SLACK_PX;
  // A document marked one page (a payment's receipt) is never split: when it
  // is longer than its sheet it is printed smaller to fit.
  const onePage = paper.dataset.onePage === 'true';
  // The foot of a page, measured in the same layout as the rest.
  const folioSheet = receipt ? null : container.appendChild(sheet(paper, receipt));
  const folioLine = folioSheet?.appendChild(folio(paper, 1, 1)) ?? null;
  const splitRoom = (folioPx: number) => (onePage ? Infinity : pageRoom - folioPx);
  let { units, headPx, heightPx, folioPx } = measureAsPrinted(container, measure, table, areaPx, folioLine, splitRoom);
  folioSheet?.remove();
  const pagesOf = (found: PrintUnit[]) => {
    const starts = paginate(found, pageRoom);
    return starts.length > 1 ? paginate(found, pageRoom - folioPx) : starts;
  };
  units = splitTallUnits(units, splitRoom(folioPx), headPx);
  let starts = receipt || onePage ? [0] : pagesOf(units);
  // A short document that spills onto another page is set a little tighter
  // (less room between its blocks) where that saves the page.
  const tight = !receipt && starts.length > 1 && units.filter((unit) => unit.row).length <= TIGHTEN_UP_TO_ROWS;
  if (tight) {
    measure.classList.add(TIGHT_CLASS);
    const tightly = measureAsPrinted(container, measure, table, areaPx, null, () => splitRoom(folioPx));
    const tightUnits = splitTallUnits(tightly.units, splitRoom(folioPx), tightly.headPx);
    const tightStarts = pagesOf(tightUnits);
    if (tightStarts.length < starts.length) [units, headPx, starts] = [tightUnits, tightly.headPx, tightStarts];
    else measure.classList.remove(TIGHT_CLASS);
  }
  if (!receipt && !onePage && matchSignOffPage(container, measure, units, starts, table, areaPx)) starts = pagesOf(units);
  holdHeights(units, table, headPx);
  const tightened = measure.classList.contains(TIGHT_CLASS);
  // The units' heights with the gaps between them may add up to more than the whole.
  const measuredPx = Math.max(heightPx, units.reduce((sum, unit) => sum + unit.follow, 0));
  const contentHeightPx = receipt ? measuredPx : sheetHeightMm * PX_PER_MM;
  const shrink = onePage && measuredPx > pageRoom ? pageRoom / measuredPx : 1;
  measure.remove();
  container.classList.remove('measuring');
  // The pages are built out of the document and added whole: moved into
  // pages in the document, WebKit restyled every block on the way (about a
  // fifth of a long document's layout time).
  container.remove();

  starts.forEach((start, index) => {
    const end = starts[index + 1] ?? units.length;
    const page = sheet(paper, receipt);
    if (tightened) page.classList.add(TIGHT_CLASS);
    page.style.setProperty('--print-page-height', receipt ? `${contentHeightPx}px` : `${sheetHeightMm}mm`);
    if (index < starts.length - 1) page.classList.add('print-page-break');
    // Zoom rather than a transform: the page keeps its width and takes only the height it is drawn at.
    if (shrink < 1) page.style.zoom = String(shrink);
    fillPage(page, units.slice(start, end), table);
    if (watermark) page.appendChild(watermark.cloneNode(true));
    if (starts.length > 1) page.appendChild(folio(paper, index + 1, starts.length));
    container.appendChild(page);
  });
  document.body.appendChild(container);
  if (!document.documentElement.classList.contains('print-laid-out')) document.documentElement.classList.add('print-laid-out');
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

/**
 * A deep copy of a block of the paper. A copied picture loads anew, and WebKit
 * lays it out empty until it has (after the measuring): one not loaded at
 * once takes the size its original is drawn at.
 */
function copyWithPictures(block: HTMLElement): HTMLElement {
  const copy = block.cloneNode(true) as HTMLElement;
  const originals = block.querySelectorAll('img');
  copy.querySelectorAll('img').forEach((picture, index) => {
    const original = originals[index];
    if (picture.complete || !original.complete) return;
    picture.style.width = `${original.offsetWidth}px`;
    picture.style.height = `${original.offsetHeight}px`;
  });
  return copy;
}

/**
 * Where the engine prints at another zoom than 1 (the desktop window), a
 * stamp placed against the sign-off would print a little off from where
 * Chromium, printing at 1, puts it: lines round to other heights. So the
 * units of the page holding the sign-off are measured at 1 too, on a copy of
 * that page (the whole document at a second zoom would double the cost of a
 * long one), and count at the larger of their measures. True when any grew.
 */
function matchSignOffPage(
  container: HTMLElement,
  measure: HTMLElement,
  units: Placed[],
  starts: number[],
  table: HTMLTableElement | null,
  areaPx: number,
): boolean {
  const signOff = units.findIndex((unit) => unit.node.classList.contains('doc-signoff'));
  if (printZoom() === 1 || signOff < 0) return false;
  const start = starts.filter((at) => at <= signOff).pop()!;
  const end = starts.find((at) => at > signOff) ?? units.length;
  const onPage = units.slice(start, end);
  if (onPage.some((unit) => unit.row && !(unit.node instanceof HTMLTableRowElement))) return false;
  const copy = container.appendChild(measure.cloneNode(false) as HTMLElement);
  let part: HTMLTableElement | null = null;
  for (const unit of onPage) {
    if (unit.row && table) {
      if (!part) {
        part = copy.appendChild(tablePart(table));
        part.appendChild(table.tHead!.cloneNode(true));
        part.appendChild(document.createElement('tbody'));
      }
      part.tBodies[0].appendChild(unit.node.cloneNode(true));
    } else copy.appendChild(unit.node.cloneNode(true));
  }
  const box = copy.getBoundingClientRect();
  const found = measureUnits(copy, part, box.width > 0 ? areaPx / box.width : 1);
  copy.remove();
  let grew = false;
  found.forEach((other, index) => {
    const unit = onPage[index];
    // The first keeps its gap to the page before: the copy starts with it.
    const follow = index === 0 ? unit.follow : other.follow;
    grew ||= other.first > unit.first || follow > unit.follow;
    Object.assign(unit, larger(unit, { ...other, follow }));
  });
  return grew;
}

function larger(unit: Placed, other: Placed): Placed {
  return {
    ...unit,
    first: Math.max(unit.first, other.first),
    follow: Math.max(unit.follow, other.follow),
    held: Math.max(unit.held, other.held),
  };
}

/**
 * Measures the units as the engine prints them: laid out at the zoom it
 * prints at (lines round to other heights there than on screen), once, as a
 * layout of a long document is the costly part. Also gives the whole
 * content's height and that of the page foot `folioLine`, and where the
 * units taller than `splitRoom` of a page under that foot may be cut.
 */
function measureAsPrinted(
  container: HTMLElement,
  measure: HTMLElement,
  table: HTMLTableElement | null,
  areaPx: number,
  folioLine: HTMLElement | null,
  splitRoom: (folioPx: number) => number,
): { units: Placed[]; headPx: number; heightPx: number; folioPx: number } {
  const zoom = printZoom();
  if (zoom !== 1) container.style.zoom = String(zoom);
  // Engines give the boxes of zoomed content in zoomed or in the content's
  // own px: lengths are taken in the content's own px, as the page rule is.
  const box = measure.getBoundingClientRect();
  const scale = box.width > 0 ? areaPx / box.width : 1;
  const units = measureUnits(measure, table, scale);
  const headRow = table?.tHead?.rows[0];
  const headPx = headRow ? heldHeight(headRow, headRow.getBoundingClientRect().height * scale) : 0;
  const folioPx = (folioLine?.getBoundingClientRect().height ?? 0) * scale;
  const room = splitRoom(folioPx);
  for (const unit of units) if (unit.first > room) unit.lines = readLines(unit.node, scale);
  container.style.removeProperty('zoom');
  return { units, headPx, heightPx: box.height * scale, folioPx };
}

/**
 * The zoom the printing engine lays printed pages out at: 1, or what the
 * host that prints declares in the custom property `--print-zoom` of the root.
 */
function printZoom(): number {
  const zoom = parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--print-zoom'));
  return zoom > 0 ? zoom : 1;
}

/**
 * The widths the printed table's columns take, in px of a table `widthPx`
 * wide: the shares of the width they take in the table shown, which is laid
 * out already, so every page's part of the table lines up and the long table
 * is laid out once, not twice. The description (the column that may wrap)
 * takes what the others leave (null), and they a pixel more than shown, for
 * the print zoom's rounding.
 */
function columnWidths(shown: HTMLTableElement, widthPx: number): (number | null)[] {
  const shownWidth = shown.getBoundingClientRect().width;
  return [...shown.querySelectorAll('thead th')].map((cell) =>
    cell.classList.contains('end') || cell.classList.contains('idx')
      ? (cell.getBoundingClientRect().width / shownWidth) * widthPx + 1
      : null,
  );
}

function fixColumns(table: HTMLTableElement, widths: (number | null)[]): void {
  const columns = document.createElement('colgroup');
  for (const width of widths) {
    const column = document.createElement('col');
    if (width !== null) column.style.width = `${width}px`;
    columns.appendChild(column);
  }
  table.prepend(columns);
  table.style.tableLayout = 'fixed';
}

function measureUnits(measure: HTMLElement, table: HTMLTableElement | null, scale: number): Placed[] {
  const top = measure.getBoundingClientRect().top;
  const head = (table?.tHead?.getBoundingClientRect().height ?? 0) * scale;
  const units: Placed[] = [];
  let previousBottom = top;
  const add = (node: HTMLElement, row: boolean, bonds: Pick<PrintUnit, 'keepWithPrevious' | 'tiedToPrevious' | 'heading'>) => {
    const box = node.getBoundingClientRect();
    const height = box.height * scale;
    const first = row ? head + height : height;
    const follow = (box.bottom - previousBottom) * scale;
    units.push({ node, row, first, follow, ...bonds, held: heldHeight(node, height) });
    previousBottom = box.bottom;
  };
  let heading = true;
  for (const child of [...measure.children] as HTMLElement[]) {
    if (child === table) {
      heading = false;
      // The first row keeps the parties and the table's start with it.
      [...table.tBodies[0].rows].forEach((row, index) => add(row, true, { keepWithPrevious: index === 0 }));
    } else if (getComputedStyle(child).position !== 'absolute') {
      const is = (names: string[]) => names.some((name) => child.classList.contains(name));
      add(child, false, { keepWithPrevious: is(KEEP_WITH_PREVIOUS), tiedToPrevious: is(TIED_TO_PREVIOUS), heading });
    }
  }
  return units;
}

/**
 * Holds the units (and the table's header row) at their measured heights.
 * Written only once everything is measured: a write between two
 * measurements would lay the whole table out again for every row.
 */
function holdHeights(units: Placed[], table: HTMLTableElement | null, headPx: number): void {
  const headRow = table?.tHead?.rows[0];
  if (headRow) holdHeight(headRow, headPx);
  for (const unit of units) holdHeight(unit.node, unit.held);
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
      const part = page.appendChild(tablePart(table));
      part.appendChild(table.tHead!.cloneNode(true));
      body = part.appendChild(document.createElement('tbody'));
    }
    body.appendChild(unit.node);
  }
}

/** An empty copy of the printed table with its columns. */
function tablePart(table: HTMLTableElement): HTMLTableElement {
  const part = table.cloneNode(false) as HTMLTableElement;
  part.appendChild(table.querySelector('colgroup')!.cloneNode(true));
  return part;
}

/** A piece of a block cut across pages holds at least this much of its content. */
const MIN_PIECE_PX = 60;
/** What a block cut across pages keeps on one page: pictures, and the totals. */
const KEPT_WHOLE = 'img, svg, canvas, .doc-totals';

/**
 * The lines of a unit taller than a page, read while it is laid out: where
 * it may be cut (the middles of the gaps between its lines, of every column
 * side by side at once, and around what it keeps whole), and the top of each
 * of its elements and of each line of its texts, px below its top.
 */
interface Lines {
  cuts: number[];
  /** Above its first line and below its last: the frame each piece repeats. */
  lead: number;
  trail: number;
  /** Each element's top and bottom, in document order. */
  boxes: [number, number][];
  /** Of each text node in document order: the line tops and the character offset each line starts at. */
  texts: { top: number; offset: number }[][];
}

function readLines(node: HTMLElement, scale: number): Lines {
  const top = node.getBoundingClientRect().top;
  const y = (value: number) => (value - top) * scale;
  const spans: [number, number][] = [];
  const texts: Lines['texts'] = [];
  const range = document.createRange();
  const walk = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  while (walk.nextNode()) {
    const text = walk.currentNode as Text;
    const lines: { top: number; offset: number }[] = [];
    range.selectNodeContents(text);
    for (const box of range.getClientRects()) {
      if (box.height === 0) continue;
      spans.push([y(box.top), y(box.bottom)]);
      if (!lines.length || y(box.top) >= lines[lines.length - 1].top + 1) lines.push({ top: y(box.top), offset: 0 });
    }
    // Where each line after the first starts: the first character at or below its top.
    for (const line of lines.slice(1)) {
      let [low, high] = [0, text.length];
      while (low < high) {
        const middle = (low + high) >> 1;
        range.setStart(text, middle);
        range.setEnd(text, Math.min(middle + 1, text.length));
        const box = [...range.getClientRects()].find((rect) => rect.height > 0);
        if (box && y(box.top) >= line.top - 0.5) high = middle;
        else low = middle + 1;
      }
      line.offset = low;
    }
    texts.push(lines);
  }
  node.querySelectorAll(KEPT_WHOLE).forEach((whole) => {
    // Its content's box: a column may be stretched to the height of the row it stands in.
    range.selectNodeContents(whole);
    const box = whole.firstChild ? range.getBoundingClientRect() : whole.getBoundingClientRect();
    if (box.height > 0) spans.push([y(box.top), y(box.bottom)]);
  });
  const boxes = [...node.querySelectorAll('*')].map((element): [number, number] => {
    const box = element.getBoundingClientRect();
    return [y(box.top), y(box.bottom)];
  });
  spans.sort((a, b) => a[0] - b[0]);
  const cuts: number[] = [];
  let end = spans.length ? spans[0][1] : 0;
  for (const [from, to] of spans) {
    if (from >= end) cuts.push((end + from) / 2);
    end = Math.max(end, to);
  }
  const height = node.getBoundingClientRect().height * scale;
  return { cuts, boxes, texts, lead: spans.length ? spans[0][0] : 0, trail: spans.length ? height - end : 0 };
}

/**
 * Cuts each unit taller than `room` (a page under its foot) into pieces that
 * fit a page, between its lines (see pieceOf). The first piece fills what the
 * page before leaves; a row's pieces leave room for the table's header above
 * them, and each piece for the frame (padding) the block repeats around it.
 * A single line taller than a page is cut where the page ends.
 */
function splitTallUnits(units: Placed[], room: number, headPx: number): Placed[] {
  const done: Placed[] = [];
  units.forEach((unit, at) => {
    if (!unit.lines || unit.first <= room) {
      done.push(unit);
      return;
    }
    const { cuts, lead, trail } = unit.lines;
    const head = unit.row ? headPx : 0;
    const height = unit.first - head;
    const full = room - head;
    // Its gap to the unit before (and a first row's table header) on the page that unit ends.
    const gap = unit.follow - height;
    const starts = paginate(done, room);
    let left = done.length ? room - heightFrom(done, starts[starts.length - 1], done.length - 1) - gap : 0;
    // A piece too small to be worth it: the unit starts a page, with the unit before where it is bound to it.
    if (left < lead + trail + MIN_PIECE_PX) left = unit.keepWithPrevious || unit.tiedToPrevious ? full - (done[done.length - 1]?.first ?? 0) - gap : 0;
    // The last piece leaves room for what is tied to it (the totals under the last row).
    const next = units[at + 1];
    const reserve = next?.tiedToPrevious && next.follow < full ? next.follow : 0;
    const pieces: [number, number, number][] = [];
    for (let from = 0, limit = left; from < height; limit = full) {
      const frame = from > 0 ? lead : 0;
      if (height - from + frame <= limit - reserve) {
        pieces.push([from, height, frame]);
        break;
      }
      const fits = cuts.filter((cut) => cut > from && cut <= from + limit - frame - trail);
      const to = fits.length ? fits[fits.length - 1] : limit < full ? from : Math.min(height, from + limit - frame - trail);
      if (to > from) pieces.push([from, to, frame + trail]);
      from = to;
    }
    pieces.forEach(([from, to, frame], index) => {
      const tall = to - from + frame;
      done.push({
        node: pieceOf(unit.node, unit.lines!, from, to),
        row: unit.row,
        first: head + tall,
        follow: from === 0 ? gap + tall : tall,
        keepWithPrevious: index === 0 && unit.keepWithPrevious,
        tiedToPrevious: index === 0 && unit.tiedToPrevious,
        heading: unit.heading,
        held: 0,
      });
    });
  });
  return done;
}

/**
 * A copy of `node` holding only its lines from `from` to `to` px below its
 * top: each text keeps the lines that start there, and an element lying
 * wholly outside goes.
 */
function pieceOf(node: HTMLElement, lines: Lines, from: number, to: number): HTMLElement {
  const copy = node.cloneNode(true) as HTMLElement;
  const inside = (top: number) => top >= from - 0.5 && top < to - 0.5;
  const texts: Text[] = [];
  const walk = document.createTreeWalker(copy, NodeFilter.SHOW_TEXT);
  while (walk.nextNode()) texts.push(walk.currentNode as Text);
  texts.forEach((text, index) => {
    const kept = lines.texts[index].filter((line) => inside(line.top));
    if (!kept.length) return text.remove();
    const last = lines.texts[index].indexOf(kept[kept.length - 1]);
    const end = lines.texts[index][last + 1]?.offset ?? text.length;
    text.data = text.data.slice(kept[0].offset, end);
  });
  const elements = [...copy.querySelectorAll('*')];
  // Read before any goes: the boxes are in the order of the whole copy.
  elements.forEach((element, index) => {
    const [top, bottom] = lines.boxes[index];
    // Cells stay, emptied: the columns keep their places.
    if ((bottom <= from + 0.5 || top >= to - 0.5) && !(element instanceof HTMLTableCellElement)) element.remove();
  });
  copy.classList.add('print-piece');
  return copy;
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
