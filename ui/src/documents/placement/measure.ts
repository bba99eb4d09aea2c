// Reading the laid-out page in the pointer's coordinates. The preview is
// shrunk by a transform, so every engine reports rectangles as drawn, in the
// pixels pointer events carry; one ratio measured on the paper (its drawn
// width over its width in mm) turns them into millimetres. Vertical room is
// read from the printed pages: the screen's long sheet has no page breaks.
import { contentArea, paperDimensions, type InvoiceDesign } from '../../records/design';
import { roundTenth, type GroupRoom, type StampBox, type StampLimits } from './geometry';
import { printedSignOff, type PrintedPlace } from './printedPage';

/** The paper width assumed on screen when a stamp is drawn outside any paper (A4 at 96 dpi). */
const FALLBACK_PAPER_PX = 794;

interface PaperFrame {
  paper: HTMLElement;
  section: HTMLElement;
  /** Drawn pixels per millimetre of the paper. */
  pxPerMm: number;
  /** Millimetres per layout pixel, whatever the scale. */
  mmPerLayoutPx: number;
}

function frameOf(piece: HTMLElement, paperWidthMm: number): PaperFrame | null {
  const paper = piece.closest<HTMLElement>('.invoice-paper');
  const section = piece.parentElement?.closest<HTMLElement>('.doc-signoff');
  if (!paper || !section || paper.offsetWidth === 0) return null;
  return {
    paper,
    section,
    pxPerMm: paper.getBoundingClientRect().width / paperWidthMm,
    mmPerLayoutPx: paperWidthMm / paper.offsetWidth,
  };
}

/**
 * Where the section lands in print: `known` when the caller has laid the
 * pages out already (it is costly), else read now; where the print layout
 * cannot tell, its place on the screen's sheet with no page below.
 */
function printedPlace(frame: PaperFrame, design: InvoiceDesign, known?: PrintedPlace | null): PrintedPlace {
  const printed = known !== undefined ? known : printedSignOff(frame.paper, design);
  if (printed) return printed;
  const paddingTop = (parseFloat(getComputedStyle(frame.paper).paddingTop) || 0) * frame.mmPerLayoutPx;
  const top = (frame.section.getBoundingClientRect().top - frame.paper.getBoundingClientRect().top) / frame.pxPerMm;
  return { topMm: top - paddingTop, pageHeightMm: null };
}

export interface GroupMeasure {
  pxPerMm: number;
  /** The group's distance from the section's left edge, mm to 0.1. */
  x: number;
  room: GroupRoom;
}

/**
 * Where the group stands and how far it may go: across the section's width,
 * and up and down within the content box of the printed page the sign-off
 * falls on (downward without end on a receipt); negative on a side it stands
 * past. Null outside a paper's sign-off section.
 */
export function measureGroup(group: HTMLElement, design: InvoiceDesign, place?: PrintedPlace | null): GroupMeasure | null {
  const frame = frameOf(group, paperDimensions(design).width);
  if (!frame) return null;
  const { pxPerMm } = frame;
  const g = group.getBoundingClientRect();
  const s = frame.section.getBoundingClientRect();
  const printed = printedPlace(frame, design, place);
  const top = printed.topMm + (g.top - s.top) / pxPerMm;
  const left = (g.left - s.left) / pxPerMm;
  return {
    pxPerMm,
    x: roundTenth(left),
    room: {
      left,
      right: (s.right - g.right) / pxPerMm,
      up: top,
      down: printed.pageHeightMm === null ? Infinity : printed.pageHeightMm - top - g.height / pxPerMm,
    },
  };
}

export interface StampMeasure {
  pxPerMm: number;
  limits: StampLimits;
}

/**
 * The scale and the limits of a free stamp: the content width, and tops that
 * keep it inside the content box of the printed page the sign-off falls on
 * (no lower limit on a receipt, none at all outside a paper).
 */
export function measureStamp(stamp: HTMLElement, design: InvoiceDesign, place?: PrintedPlace | null): StampMeasure {
  const paperWidthMm = paperDimensions(design).width;
  const width = contentArea(design).width;
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return { pxPerMm: FALLBACK_PAPER_PX / paperWidthMm, limits: { width, minY: -Infinity, maxY: Infinity } };
  const printed = printedPlace(frame, design, place);
  return {
    pxPerMm: frame.pxPerMm,
    limits: { width, minY: -printed.topMm, maxY: printed.pageHeightMm === null ? Infinity : printed.pageHeightMm - printed.topMm },
  };
}

/** The centre of the element as drawn, in pointer pixels. */
export function centreOf(element: HTMLElement): { x: number; y: number } {
  const r = element.getBoundingClientRect();
  return { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
}

/**
 * The free-stamp box that reproduces an attached stamp where it stands: its
 * centre as drawn, its layout size, and the attached angle. Unrounded; the
 * next move rounds it. Null outside a paper's sign-off section.
 */
export function detachedStampBox(stamp: HTMLElement, paperWidthMm: number, rotation: number): StampBox | null {
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return null;
  const { pxPerMm, mmPerLayoutPx } = frame;
  const centre = centreOf(stamp);
  const s = frame.section.getBoundingClientRect();
  const width = stamp.offsetWidth * mmPerLayoutPx;
  const height = stamp.offsetHeight * mmPerLayoutPx;
  return {
    x: (centre.x - s.left) / pxPerMm - width / 2,
    y: (centre.y - s.top) / pxPerMm - height / 2,
    width,
    rotation,
  };
}

/** The picture's height / width, 1 until it has loaded. */
export function pictureAspect(image: HTMLImageElement | null): number {
  return image && image.naturalWidth > 0 && image.naturalHeight > 0 ? image.naturalHeight / image.naturalWidth : 1;
}
