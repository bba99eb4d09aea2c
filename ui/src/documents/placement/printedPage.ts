// Where the sign-off section falls on the printed pages. The screen shows a
// document as one long sheet; the pages it prints on are those the print
// layout plans, so a free piece's vertical room is read from them: the
// section's top on its page and the page's height.
import { isReceiptPaper, type InvoiceDesign } from '../../records/design';
import { clearPrintPages, layOutPrintPages } from '../printPages';

const PX_PER_MM = 96 / 25.4;

export interface PrintedPlace {
  /** The section's top below the top of the content box of the page it is printed on, mm. */
  topMm: number;
  /** That page's content height in mm; null on a roll, which grows with its content. */
  pageHeightMm: number | null;
}

/**
 * Lays `paper` out as printed for `design`, reads where its sign-off section
 * lands, and drops the pages again (printing lays them out afresh). Null
 * when the paper has no sign-off section.
 */
export function printedSignOff(paper: HTMLElement, design: InvoiceDesign): PrintedPlace | null {
  if (!paper.querySelector(':scope > .doc-signoff')) return null;
  const layout = layOutPrintPages(paper, design);
  const pages = document.querySelector<HTMLElement>('.print-pages');
  try {
    const section = pages?.querySelector<HTMLElement>('.print-page > .doc-signoff');
    const page = section?.parentElement;
    if (!pages || !section || !page) return null;
    // Laid out out of sight while read, as the print layout measures.
    pages.classList.add('measuring');
    const top = section.getBoundingClientRect().top - page.getBoundingClientRect().top;
    return {
      topMm: top / PX_PER_MM,
      pageHeightMm: isReceiptPaper(design) ? null : layout.contentHeightPx / PX_PER_MM,
    };
  } finally {
    clearPrintPages();
  }
}

