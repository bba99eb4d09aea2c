// @vitest-environment jsdom
import { afterEach, describe, expect, test, vi } from 'vitest';
import { DEFAULT_DESIGN, type InvoiceDesign } from '../records/design';
import { clearPrintPages, layOutPrintPages, paginate, type PrintUnit } from './printPages';

const unit = (height: number, keepWithPrevious = false): PrintUnit => ({ first: height, follow: height, keepWithPrevious });
const tied = (height: number): PrintUnit => ({ ...unit(height), tiedToPrevious: true });
const heading = (height: number): PrintUnit => ({ ...unit(height), heading: true });

describe('paginate', () => {
  test.each([
    ['everything fits on one page', [unit(40), unit(40), unit(20)], [0]],
    ['a unit that does not fit opens the next page', [unit(40), unit(40), unit(30)], [0, 2]],
    ['a unit kept with the one before takes it along', [unit(40), unit(40), unit(30, true)], [0, 1]],
    ['a chain kept together moves as a whole', [unit(30), unit(30), unit(30, true), unit(30, true)], [0, 1]],
    ['the page left behind always keeps a unit', [unit(50), unit(40, true), unit(30, true)], [0, 1]],
    ['a unit taller than a page gets a page of its own', [unit(20), unit(250), unit(20)], [0, 1, 2]],
    ['a chain too tall for one page stays: the page is filled first', [unit(30), unit(30), ...Array(4).fill(unit(30, true))], [0, 3]],
    ['a page never holds only the head of the document', [heading(50), heading(30), unit(30, true), tied(30)], [0, 2]],
    ['a tied unit takes the one before along when the chain cannot move', [unit(40), unit(30), tied(40), unit(40, true)], [0, 1, 3]],
  ])('%s', (_, units, starts) => {
    expect(paginate(units, 100)).toEqual(starts);
  });

  test('a unit opening a page counts its own height there, not its gap to the one before', () => {
    const rows = [unit(60), { first: 45, follow: 50, keepWithPrevious: false }, unit(40)];
    expect(paginate(rows, 100)).toEqual([0, 1]);
  });
});

describe('printed pages', () => {
  afterEach(() => {
    clearPrintPages();
    document.body.innerHTML = '';
    vi.restoreAllMocks();
  });

  /**
   * A paper with a header, `rows` table rows of 200 px (or `heights`) and a
   * totals block, with a watermark. A row's text is laid out in lines of 18 px
   * every 20 px, 5 characters a line: a row taller than 200 px reads L000,
   * L001… a line.
   */
  function paper(rows: number, heights: number[] = Array(rows).fill(200)): HTMLElement {
    const article = document.createElement('article');
    article.className = 'invoice-paper';
    article.dataset.number = 'INV-00042';
    article.dataset.language = 'bilingual';
    article.innerHTML = `<header class="doc-header">Head</header>
      <table class="doc-items"><thead><tr><th>Description</th></tr></thead>
      <tbody>${heights.map((height, i) => `<tr><td>${height > 200 ? lineTexts(height / 20).join('\n') : `Row ${i + 1}`}</td></tr>`).join('')}</tbody></table>
      <div class="doc-bottom" style="padding: 10px 0">Totals</div>
      <div class="doc-watermark">COPY</div>`;
    document.body.appendChild(article);
    // Laid out one after another: header 100 px, table header 40 px, the rows, totals 100 px.
    const rowTop = (index: number) => 140 + heights.slice(0, index).reduce((sum, height) => sum + height, 0);
    const box = (top: number, height: number) => ({ top, bottom: top + height, height }) as DOMRect;
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      if (this.matches('.print-pages .doc-header')) return box(0, 100);
      if (this.matches('.print-pages thead, .print-pages thead tr')) return box(100, 40);
      const index = (this as HTMLTableRowElement).sectionRowIndex;
      if (this.matches('.print-pages tbody tr')) return box(rowTop(index), heights[index]);
      if (this.matches('.print-pages .doc-bottom')) return box(rowTop(rows), 100);
      return box(0, 0);
    });
    document.createRange = () => {
      let text: Text;
      let [start, end] = [0, 0];
      return {
        selectNodeContents: (node: Text) => ([text, start, end] = [node, 0, node.length]),
        setStart: (node: Text, offset: number) => ([text, start] = [node, offset]),
        setEnd: (_: Text, offset: number) => (end = offset),
        getClientRects: () => {
          const top = rowTop(text.parentElement!.closest('tr')!.sectionRowIndex);
          const [first, last] = [Math.floor(start / 5), Math.floor((Math.max(end, start + 1) - 1) / 5)];
          return Array.from({ length: last - first + 1 }, (_, line) => box(top + 20 * (first + line) + 1, 18));
        },
      } as unknown as Range;
    };
    return article;
  }

  const design = { ...DEFAULT_DESIGN, paperSize: 'A4' } as InvoiceDesign;
  const lineTexts = (count: number) => Array.from({ length: count }, (_, line) => `L${String(line).padStart(3, '0')}`);
  const pages = () => [...document.querySelectorAll<HTMLElement>('#print-pages > .print-page')];
  const texts = (page: HTMLElement, selector: string) => [...page.querySelectorAll(selector)].map((e) => e.textContent);

  test('rows go page by page under a copy of the table header; each page has the watermark and its number', () => {
    // 273 mm less 2 mm of an A4 page is 1024 px: the header and four rows fill page 1.
    const layout = layOutPrintPages(paper(9), design);
    expect(layout.pages).toBe(3);
    const [first, second, third] = pages();
    expect(texts(first, 'tbody td')).toEqual(['Row 1', 'Row 2', 'Row 3', 'Row 4']);
    expect(texts(second, 'tbody td')).toEqual(['Row 5', 'Row 6', 'Row 7', 'Row 8']);
    // The totals never open a page alone: the last row comes along.
    expect(texts(third, 'tbody td')).toEqual(['Row 9']);
    expect(third.querySelector('.doc-bottom')).not.toBeNull();
    for (const page of pages()) {
      expect(texts(page, 'thead th')).toEqual(['Description']);
      expect(page.querySelectorAll('.doc-watermark')).toHaveLength(1);
    }
    expect(texts(second, '.print-folio span')).toEqual(['INV-00042', 'صفحة 2 من 3 / Page 2 of 3', 'صفحة 2 من 3']);
    expect(pages().map((page) => page.classList.contains('print-page-break'))).toEqual([true, true, false]);
    // Printed at the heights they were measured at, so no engine moves what lies below.
    expect(second.querySelector<HTMLElement>('thead tr')!.style.height).toBe('40px');
    expect(second.querySelector<HTMLElement>('tbody tr')!.style.height).toBe('200px');
    expect(third.querySelector<HTMLElement>('.doc-bottom')!.style.minHeight).toBe('80px');
    expect(document.documentElement.classList.contains('print-laid-out')).toBe(true);
  });

  test('a row taller than a page is cut between its lines across pages, every line printed once', () => {
    layOutPrintPages(paper(2, [200, 2400]), design);
    const pieces = [...document.querySelectorAll<HTMLElement>('tr.print-piece')];
    // Page 1: the header, the first row and the tall one's first lines; a piece on each page after.
    expect(pieces.map((piece) => pages().indexOf(piece.closest('.print-page')!))).toEqual([0, 1, 2]);
    const lines = pieces.map((piece) => piece.textContent!.split('\n').filter(Boolean));
    expect(lines.flat()).toEqual(lineTexts(120));
    // Each piece fills its page: the first what the page leaves, the next a page less the table header.
    expect(lines[0].length).toBeGreaterThan(30);
    expect(lines[1].length).toBeGreaterThan(45);
    // Under the table's header on every page; the totals come with the last piece.
    for (const page of pages()) expect(texts(page, 'thead th')).toEqual(['Description']);
    expect(pages()).toHaveLength(3);
    expect(pages()[2].querySelector('.doc-bottom')).not.toBeNull();
  });

  test('a document on one page has no page numbers, and clearing removes the pages', () => {
    layOutPrintPages(paper(2), design);
    expect(pages()).toHaveLength(1);
    expect(document.querySelector('.print-folio')).toBeNull();
    clearPrintPages();
    expect(document.getElementById('print-pages')).toBeNull();
    expect(document.documentElement.classList.contains('print-laid-out')).toBe(false);
  });
});
