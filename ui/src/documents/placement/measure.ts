// Reading the laid-out page in the pointer's coordinates. The preview is
// shrunk by CSS `zoom`, and engines report rectangles inside it differently:
// Chromium as drawn, WebKit unzoomed (an A4 paper 793.7 px wide where it is
// drawn 498 px wide, its position divided by the zoom as well), while pointer
// events carry viewport pixels in both. Every rectangle is therefore scaled
// once, by the zoom in force over the zoom the rectangles show.
import type { PaperDimensions } from '../../records/design';
import { roundTenth, type GroupRoom, type StampBox, type StampLimits } from './geometry';

/** The paper width assumed on screen when a stamp is drawn outside any paper (A4 at 96 dpi). */
const FALLBACK_PAPER_PX = 794;

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
}

interface PaperFrame {
  paper: HTMLElement;
  section: HTMLElement;
  /** Pointer pixels per pixel of the rectangles the engine reports. */
  toPointer: number;
  /** Pointer pixels per millimetre of the paper as displayed. */
  pxPerMm: number;
  /** Millimetres per layout pixel, whatever the zoom. */
  mmPerLayoutPx: number;
}

/** The zoom the element is drawn at: the product of its own and its ancestors' `zoom`. */
function zoomInForce(element: Element): number {
  let zoom = 1;
  for (let node: Element | null = element; node; node = node.parentElement) zoom *= parseFloat(getComputedStyle(node).zoom) || 1;
  return zoom;
}

function frameOf(piece: HTMLElement, paperWidthMm: number): PaperFrame | null {
  const paper = piece.closest<HTMLElement>('.invoice-paper');
  const section = piece.parentElement?.closest<HTMLElement>('.doc-signoff');
  if (!paper || !section || paper.offsetWidth === 0) return null;
  const reported = paper.getBoundingClientRect().width;
  const toPointer = zoomInForce(paper) / (reported / paper.offsetWidth);
  return {
    paper,
    section,
    toPointer,
    pxPerMm: (reported * toPointer) / paperWidthMm,
    mmPerLayoutPx: paperWidthMm / paper.offsetWidth,
  };
}

/** The element's rectangle in pointer pixels. */
function boxOf(element: Element, frame: PaperFrame): Box {
  const r = element.getBoundingClientRect();
  const k = frame.toPointer;
  return { left: r.left * k, top: r.top * k, right: r.right * k, bottom: r.bottom * k, width: r.width * k };
}

/** The paper's top and bottom padding in mm. */
function paddingMm(frame: PaperFrame) {
  const style = getComputedStyle(frame.paper);
  const mm = (value: string) => (parseFloat(value) || 0) * frame.mmPerLayoutPx;
  return { top: mm(style.paddingTop), bottom: mm(style.paddingBottom) };
}

/**
 * Where the page the sign-off section falls on begins, in mm below the top of
 * the paper's content box. The preview is one long sheet; its pages are the
 * content height each, so a section 234 mm down an A5 sample whose pages hold
 * 170 mm lies 64 mm down its second page. Receipts are one page.
 */
function pageStartMm(frame: PaperFrame, contentHeight: number | null): number {
  if (contentHeight === null || contentHeight <= 0) return 0;
  const sectionTop = (boxOf(frame.section, frame).top - boxOf(frame.paper, frame).top) / frame.pxPerMm - paddingMm(frame).top;
  return Math.max(0, Math.floor(sectionTop / contentHeight)) * contentHeight;
}

export interface GroupMeasure {
  pxPerMm: number;
  /** The group's distance from the section's left edge, mm to 0.1. */
  x: number;
  room: GroupRoom;
}

/**
 * Where the group stands and how far it may go: across the section's width,
 * and up and down within the content box of the page the sign-off falls on
 * (downward without end on a receipt); negative on a side it stands past.
 * Null outside a paper's sign-off section.
 */
export function measureGroup(group: HTMLElement, paperWidthMm: number, area: PaperDimensions): GroupMeasure | null {
  const frame = frameOf(group, paperWidthMm);
  if (!frame) return null;
  const { pxPerMm } = frame;
  const g = boxOf(group, frame);
  const s = boxOf(frame.section, frame);
  const contentTop = boxOf(frame.paper, frame).top / pxPerMm + paddingMm(frame).top;
  const pageTop = contentTop + pageStartMm(frame, area.height);
  const left = (g.left - s.left) / pxPerMm;
  return {
    pxPerMm,
    x: roundTenth(left),
    room: {
      left,
      right: (s.right - g.right) / pxPerMm,
      up: g.top / pxPerMm - pageTop,
      down: area.height === null ? Infinity : pageTop + area.height - g.bottom / pxPerMm,
    },
  };
}

export interface StampMeasure {
  pxPerMm: number;
  limits: StampLimits;
}

/**
 * The scale and the limits of a free stamp: the content width, and tops that
 * keep it inside the content box of the page the sign-off falls on (no
 * vertical limits on a receipt or outside a paper).
 */
export function measureStamp(stamp: HTMLElement, paperWidthMm: number, area: PaperDimensions): StampMeasure {
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return { pxPerMm: FALLBACK_PAPER_PX / paperWidthMm, limits: { width: area.width, minY: -Infinity, maxY: Infinity } };
  const { paper, section, pxPerMm } = frame;
  const below = (boxOf(section, frame).top - boxOf(paper, frame).top) / pxPerMm - paddingMm(frame).top - pageStartMm(frame, area.height);
  return {
    pxPerMm,
    limits: { width: area.width, minY: -below, maxY: area.height === null ? Infinity : area.height - below },
  };
}

/** The centre of the element as drawn, in pointer pixels. */
export function centreOf(element: HTMLElement, paperWidthMm: number): { x: number; y: number } {
  const frame = frameOf(element, paperWidthMm);
  const r = frame ? boxOf(element, frame) : element.getBoundingClientRect();
  return { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
}

/**
 * The free-stamp box that reproduces an attached stamp where it stands: its
 * centre as displayed, its layout size, and the attached angle. Unrounded;
 * the next move rounds it. Null outside a paper's sign-off section.
 */
export function detachedStampBox(stamp: HTMLElement, paperWidthMm: number, rotation: number): StampBox | null {
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return null;
  const { pxPerMm, mmPerLayoutPx } = frame;
  const r = boxOf(stamp, frame);
  const s = boxOf(frame.section, frame);
  const width = stamp.offsetWidth * mmPerLayoutPx;
  const height = stamp.offsetHeight * mmPerLayoutPx;
  return {
    x: ((r.left + r.right) / 2 - s.left) / pxPerMm - width / 2,
    y: ((r.top + r.bottom) / 2 - s.top) / pxPerMm - height / 2,
    width,
    rotation,
  };
}

/** The picture's height / width, 1 until it has loaded. */
export function pictureAspect(image: HTMLImageElement | null): number {
  return image && image.naturalWidth > 0 && image.naturalHeight > 0 ? image.naturalHeight / image.naturalWidth : 1;
}
