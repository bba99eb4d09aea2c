// @vitest-environment jsdom
import { afterEach, describe, expect, test, vi } from 'vitest';
import { DEFAULT_DESIGN, type InvoiceDesign } from '../records/design';
import { applyPageStyle, PAGE_STYLE_ID, printDocument } from './print';
import { paperScale } from './ScaledPaper';

const design = (overrides: Partial<InvoiceDesign> = {}) => ({ ...DEFAULT_DESIGN, ...overrides }) as InvoiceDesign;

afterEach(() => {
  document.head.innerHTML = '';
  document.body.innerHTML = '';
  document.title = '';
  vi.restoreAllMocks();
});

/** A paper whose printed content, with the receipt's 4 mm margins above and below, is `px` tall. */
function paperOfHeight(px: number): void {
  const paper = document.createElement('article');
  paper.className = 'invoice-paper';
  document.body.appendChild(paper);
  const content = px - (2 * 4 * 96) / 25.4;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const height = this.classList.contains('print-page') ? content : 0;
    return { top: 0, bottom: height, height, left: 0, right: 0, width: 0, x: 0, y: 0 } as DOMRect;
  });
}

describe('page style', () => {
  test('one style element holds the rule, and a later print replaces it', () => {
    paperOfHeight(1000);
    applyPageStyle(design({ paperSize: 'receipt80' }));
    applyPageStyle(design({ paperSize: 'receipt80' }));
    const styles = document.querySelectorAll(`style#${PAGE_STYLE_ID}`);
    expect(styles).toHaveLength(1);
    expect(styles[0].textContent).toBe('@page { size: 80mm 267mm; margin: 4mm; }');
    applyPageStyle(design());
    expect(document.getElementById(PAGE_STYLE_ID)?.textContent).toBe('@page { size: A4 portrait; margin: 12mm; }');
  });

  test('a receipt without a paper on the page takes the default height', () => {
    applyPageStyle(design({ paperSize: 'receipt80' }));
    expect(document.getElementById(PAGE_STYLE_ID)?.textContent).toBe('@page { size: 80mm 202mm; margin: 4mm; }');
  });
});

describe('printing', () => {
  test('the window title is the document number until printing ends, then the old one returns', () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      expect(document.title).toBe('INV-00042');
    });
    document.title = 'Tallyvane';
    printDocument('INV-00042', design());
    expect(print).toHaveBeenCalledOnce();
    expect(document.title).toBe('INV-00042');
    window.dispatchEvent(new Event('afterprint'));
    expect(document.title).toBe('Tallyvane');
    document.title = 'Elsewhere';
    window.dispatchEvent(new Event('afterprint'));
    expect(document.title).toBe('Elsewhere');
  });
});

describe('screen scale', () => {
  test.each([
    [600, 210, 0.756],
    [900, 210, 1],
    [0, 210, 1],
    [200, 80, 0.661],
  ])('%s px for a paper %s mm wide gives scale %s', (available, width, scale) => {
    expect(paperScale(available, width)).toBeCloseTo(scale, 3);
  });
});
