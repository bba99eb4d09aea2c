// Printing a document: the page rule for the design's paper, the document
// number as the window title while the dialog is open, then the print dialog.
import { printPageRule, type InvoiceDesign } from '../records/design';
import { canWritePdf, writePagePdf } from '../platform/pdf';

export const PAGE_STYLE_ID = 'invoice-page-style';

/**
 * Writes the design's page rule into the one style element that holds it.
 * Receipts take their page height from the rendered paper.
 */
export function applyPageStyle(design: InvoiceDesign): void {
  let style = document.getElementById(PAGE_STYLE_ID) as HTMLStyleElement | null;
  if (!style) {
    style = document.createElement('style');
    style.id = PAGE_STYLE_ID;
    document.head.appendChild(style);
  }
  const paper = document.querySelector<HTMLElement>('.invoice-paper');
  style.textContent = printPageRule(design, paper ? paper.scrollHeight : undefined);
}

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
