// Writing the shown page to a PDF file without the print dialog. Only the
// desktop host can: it asks for a file name in its save dialog and prints to
// that file itself. The browser host leaves PDF files to the browser's print.
import { chooseSavePath, printToPdf } from './desktop';
import { isDesktop } from './host';

/** True when `writePagePdf` can write a file on this host. */
export function canWritePdf(): boolean {
  return isDesktop();
}

/**
 * Asks where to save, proposing `fileName`, and prints the page there as a
 * PDF on the paper of the page's print rule. Gives the path written, or null
 * when the user cancelled the dialog. Fails with the host's text.
 */
export async function writePagePdf(fileName: string): Promise<string | null> {
  const path = await chooseSavePath({
    // A number such as INV/2025/7 must not turn into folders.
    defaultPath: fileName.replace(/[/\\:*?"<>|]/g, '-'),
    filters: [{ name: 'PDF', extensions: ['pdf'] }],
  });
  if (!path) return null;
  await printToPdf(path);
  return path;
}
