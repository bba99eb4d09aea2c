// The placement cases both engines are held to: the same gestures on the
// same design land on the same millimetres in Chromium and in the desktop
// window, and a design placed for A4 stays on every other paper.

/** A free stamp unturned, at (x, y) mm from the sign-off section's top left, `width` mm wide. */
export const freeStamp = (picture: string, x: number, y: number, width: number) => ({
  showCompanyStamp: true,
  companyStampImage: picture,
  companyStampPlacement: 'free',
  stampX: x,
  stampY: y,
  stampWidth: width,
  stampRotation: 0,
});

/**
 * The pointer case: a stamp at (60, -10) 38 mm wide, dragged +20/+8 mm, its
 * south-east corner dragged 10 mm right, and its round handle swung level
 * with its centre on its right.
 */
export const POINTER_CASE = {
  start: { x: 60, y: -10, width: 38 },
  move: { x: 20, y: 8 },
  widen: 10,
  result: { stampX: 80, stampY: -2, stampWidth: 48, stampRotation: 90 },
};

/** Both pieces placed near the right edge of A4. */
export const placedForA4 = (stamp: string, signature: string) => ({
  paperSize: 'A4',
  showSignature: true,
  signatureImage: signature,
  signOffPosition: 'free',
  signatureX: 132.2,
  signatureY: 0,
  ...freeStamp(stamp, 140, -10, 38),
});

/** Papers the A4 design is moved to: the page size printed, the margin and the content width, mm. */
export const OTHER_PAPERS = [
  { paperSize: 'A5', size: [148, 210], margin: 12, width: 124 },
  { paperSize: 'receipt80', size: [80], margin: 4, width: 72 },
] as const;

/** The design editor's preview. */
export const PREVIEW_PAPER = '.design-preview .invoice-paper';

/** The ring picture spans 174 of its 200 pixels: the printed ring's width for a stamp `width` mm wide. */
export const ringInkWidth = (width: number) => width * 0.87;

/**
 * Run in the page: how far the free pieces pass the content box of the
 * paper `paperSelector` finds, in the paper's own px, each side (0 or less:
 * inside); vertically against the paper's whole content box.
 */
export function overhangInPage(paperSelector: string): { stamp: number; group: number } {
  const paper = document.querySelector<HTMLElement>(paperSelector)!;
  const style = getComputedStyle(paper);
  const drawn = paper.getBoundingClientRect();
  const ratio = drawn.width / paper.offsetWidth;
  const content = {
    left: drawn.left + parseFloat(style.paddingLeft) * ratio,
    right: drawn.right - parseFloat(style.paddingRight) * ratio,
    top: drawn.top + parseFloat(style.paddingTop) * ratio,
    bottom: drawn.bottom - parseFloat(style.paddingBottom) * ratio,
  };
  const past = (css: string) => {
    const piece = paper.querySelector(css)!.getBoundingClientRect();
    const sides = [piece.right - content.right, content.left - piece.left, content.top - piece.top, piece.bottom - content.bottom];
    return Math.max(...sides) / ratio;
  };
  return { stamp: past('.doc-stamp-free img'), group: past('.doc-signoff-group') };
}
