// Printing a document: the printed pages and the page rule for the design's
// paper, the document number as the window title while the dialog is open,
// then the print dialog.
import { paperMargin, printPageRule, type InvoiceDesign } from '../records/design';
import { canWritePdf, writePagePdf } from '../platform/pdf';
import { keepFreePiecesOnPrintedPages } from './placement/keepInside';
import { clearPrintPages, layOutPrintPages } from './printPages';

export const PAGE_STYLE_ID = 'invoice-page-style';

const PX_PER_MM = 96 / 25.4;

/** What was last laid out, so a print started from the keyboard lays the same page out afresh. */
let laidOut: { paper: HTMLElement; design: InvoiceDesign } | null = null;

/**
 * Lays the shown paper out as printed pages and writes the design's page rule
 * into the one style element that holds it. A receipt is one page as long as
 * its content.
 */
export function applyPageStyle(design: InvoiceDesign): void {
  let style = document.getElementById(PAGE_STYLE_ID) as HTMLStyleElement | null;
  if (!style) {
    style = document.createElement('style');
    style.id = PAGE_STYLE_ID;
    document.head.appendChild(style);
  }
  const paper = document.querySelector<HTMLElement>('.invoice-paper:not(.print-page)');
  laidOut = paper ? { paper, design } : null;
  if (!paper) {
    clearPrintPages();
    style.textContent = printPageRule(design);
    return;
  }
  const layout = layOutPrintPages(paper, design);
  keepFreePiecesOnPrintedPages();
  const heightPx = layout.contentHeightPx + 2 * paperMargin(design) * PX_PER_MM;
  // Written only when it changes: a new rule restyles the whole document.
  const rule = printPageRule(design, heightPx);
  if (style.textContent !== rule) style.textContent = rule;
}

// The page shown when printing starts by other means than the print button
// (the browser's menu or keys) is laid out again; pages of a page no longer
// shown are dropped, so they never print in place of the screen.
window.addEventListener('beforeprint', () => {
  if (laidOut && laidOut.paper.isConnected) applyPageStyle(laidOut.design);
  else clearPrintPages();
});

/**
 * Opens the print dialog for the shown page. The window title, which print
 * dialogs offer as the file name, is the document number until printing ends.
 */
export function printDocument(title: string, design: InvoiceDesign): void {
  applyPageStyle(design);
  const kept = document.title;
  document.title = title;
  const restore = () => {
    document.title = kept;
    window.removeEventListener('afterprint', restore);
  };
  window.addEventListener('afterprint', restore);
  window.print();
}

/**
 * Saves the shown page as a PDF file named after the document: written by
 * the host where it can, otherwise through the print dialog, whose
 * destinations include a PDF file. Gives the path written, or null when the
 * dialog decides (cancelled, or the browser's print).
 */
export async function saveDocumentPdf(title: string, design: InvoiceDesign): Promise<string | null> {
  if (!canWritePdf()) {
    printDocument(title, design);
    return null;
  }
  applyPageStyle(design);
  const kept = document.title;
  document.title = title;
  try {
    return await writePagePdf(`${title}.pdf`);
  } finally {
    document.title = kept;
  }
}
