// Free pieces drawn inside their page, top to foot, as the page keeps them
// inside its width. A position chosen beside the design's short sample may
// fall past the top or the foot of a longer document's page: it is drawn at
// the nearest place inside rather than off the sheet or over the next page.
const FREE_PIECES = ':scope > .doc-signoff > :is(.doc-stamp-free, .doc-signoff-group.free)';

/** The shift, in px, that brings a box from `top`, `height` tall, between `from` and `to` (the top wins). */
export function shiftInside(top: number, height: number, from: number, to: number): number {
  if (top < from) return from - top;
  return 0 - Math.min(Math.max(0, top + height - to), top - from);
}

/**
 * Moves the free pieces of each paper (a sheet on screen or a printed page)
 * inside its content box. Reads layout sizes only, so the screen's scale
 * does not come into it.
 */
export function keepFreePiecesInside(papers: HTMLElement[]): void {
  const pieces = papers.flatMap((paper) => [...paper.querySelectorAll<HTMLElement>(FREE_PIECES)].map((piece) => ({ paper, piece })));
  if (pieces.length === 0) return;
  for (const { piece } of pieces) piece.style.removeProperty('top');
  // All read before any is moved: a move between two reads lays the page out again.
  const moves = pieces.map(({ paper, piece }) => {
    const style = getComputedStyle(paper);
    const from = parseFloat(style.paddingTop) || 0;
    const to = paper.clientHeight - (parseFloat(style.paddingBottom) || 0);
    // Laid out before any turn: the section is the piece's offset parent, the paper the section's.
    const top = piece.parentElement!.offsetTop + piece.offsetTop;
    return { piece, shift: shiftInside(top, piece.offsetHeight, from, to) };
  });
  for (const { piece, shift } of moves) {
    if (Math.abs(shift) < 0.5) continue;
    const offset = piece.classList.contains('doc-stamp-free') ? '--stamp-y' : '--sig-y';
    piece.style.top = `calc(var(${offset}, 0px) + ${shift}px)`;
  }
}

/** Keeps the free pieces inside each of the laid-out printed pages. */
export function keepFreePiecesOnPrintedPages(): void {
  const pages = document.querySelector<HTMLElement>('.print-pages');
  if (!pages) return;
  // Laid out out of sight while read, as the print layout measures.
  pages.classList.add('measuring');
  try {
    keepFreePiecesInside([...pages.querySelectorAll<HTMLElement>('.print-page')]);
  } finally {
    pages.classList.remove('measuring');
  }
}
