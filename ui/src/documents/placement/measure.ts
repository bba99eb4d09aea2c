// Reading the laid-out page: the preview may be zoomed, so pointer travel is
// converted with the paper's displayed width, and lengths read from the
// layout (padding, element sizes) with the ratio of displayed to layout width.
import type { PaperDimensions } from '../../records/design';
import { roundTenth, type GroupRoom, type StampBox, type StampLimits } from './geometry';

/** The paper width assumed on screen when a stamp is drawn outside any paper (A4 at 96 dpi). */
const FALLBACK_PAPER_PX = 794;

interface PaperFrame {
  paper: HTMLElement;
  section: HTMLElement;
  /** Screen pixels per millimetre of the paper as displayed. */
  pxPerMm: number;
  /** Millimetres per layout pixel, whatever the zoom. */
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

const padding = (paper: HTMLElement) => {
  const style = getComputedStyle(paper);
  return { top: parseFloat(style.paddingTop) || 0, bottom: parseFloat(style.paddingBottom) || 0 };
};

export interface GroupMeasure {
  pxPerMm: number;
  /** The group's distance from the section's left edge, mm to 0.1. */
  x: number;
  room: GroupRoom;
}

/**
 * Where the group stands and how far it may go: across the section's width,
 * and up and down within the paper's content box (downward without end on a
 * receipt). Null outside a paper's sign-off section.
 */
export function measureGroup(group: HTMLElement, paperWidthMm: number): GroupMeasure | null {
  const frame = frameOf(group, paperWidthMm);
  if (!frame) return null;
  const { paper, section, pxPerMm } = frame;
  const g = group.getBoundingClientRect();
  const s = section.getBoundingClientRect();
  const p = paper.getBoundingClientRect();
  const displayRatio = p.width / paper.offsetWidth;
  const pad = padding(paper);
  const left = (g.left - s.left) / pxPerMm;
  return {
    pxPerMm,
    x: roundTenth(left),
    room: {
      left,
      right: (s.right - g.right) / pxPerMm,
      up: (g.top - (p.top + pad.top * displayRatio)) / pxPerMm,
      down: paper.classList.contains('paper-receipt')
        ? Infinity
        : (p.bottom - pad.bottom * displayRatio - g.bottom) / pxPerMm,
    },
  };
}

export interface StampMeasure {
  pxPerMm: number;
  limits: StampLimits;
}

/**
 * The scale and the limits of a free stamp: the content width, and tops
 * that keep it inside the content box of a paper of the design's height
 * (no vertical limits on a receipt or outside a paper).
 */
export function measureStamp(stamp: HTMLElement, paperWidthMm: number, area: PaperDimensions): StampMeasure {
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return { pxPerMm: FALLBACK_PAPER_PX / paperWidthMm, limits: { width: area.width, minY: -Infinity, maxY: Infinity } };
  const { paper, section, pxPerMm, mmPerLayoutPx } = frame;
  const below = (section.getBoundingClientRect().top - paper.getBoundingClientRect().top) / pxPerMm - padding(paper).top * mmPerLayoutPx;
  return {
    pxPerMm,
    limits: { width: area.width, minY: -below, maxY: area.height === null ? Infinity : area.height - below },
  };
}

/**
 * The free-stamp box that reproduces an attached stamp where it stands: its
 * centre as displayed, its layout size, and the attached angle. Unrounded;
 * the next move rounds it. Null outside a paper's sign-off section.
 */
export function detachedStampBox(stamp: HTMLElement, paperWidthMm: number, rotation: number): StampBox | null {
  const frame = frameOf(stamp, paperWidthMm);
  if (!frame) return null;
  const { section, pxPerMm, mmPerLayoutPx } = frame;
  const r = stamp.getBoundingClientRect();
  const s = section.getBoundingClientRect();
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
