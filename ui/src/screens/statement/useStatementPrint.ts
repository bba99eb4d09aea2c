import { useEffect, useState } from 'preact/hooks';
import type { InvoiceDesign } from '../../records/design';
import { saveShownPdf } from '../../documents/documentCompany';
import { printDocument } from '../../documents/print';

type Request = { to: 'print' | 'pdf'; count: number };

/**
 * Printing a page that is drawn only when asked for: the first request draws
 * it (`wanted`), and once it is in the document and its fonts are loaded, it
 * prints or is saved as PDF under `title`. `ready` is false until the design
 * to print with is known.
 */
export function useStatementPrint(title: string, design: InvoiceDesign, ready: boolean) {
  const [request, setRequest] = useState<Request | null>(null);
  useEffect(() => {
    if (!request) return;
    let current = true;
    // Laid out now, so that the fonts it needs are being fetched when we wait for them.
    document.querySelector<HTMLElement>('.statement-print-source')?.getBoundingClientRect();
    void document.fonts.ready.then(() => {
      if (!current) return;
      if (request.to === 'print') printDocument(title, design);
      else void saveShownPdf(title, design);
    });
    return () => {
      current = false;
    };
  }, [request]);
  return {
    ready,
    wanted: request !== null,
    request: (to: Request['to']) => setRequest((previous) => ({ to, count: (previous?.count ?? 0) + 1 })),
  };
}
