// The pure rules of placing the sign-off group and a free stamp: millimetre
// positions relative to the sign-off section, limits, rounding and the three
// stamp gestures (move, resize by a corner, rotate).
import type { SignatureOffset, StampBox } from '../../records/design';

export type { SignatureOffset, StampBox };

export const MIN_STAMP_WIDTH_MM = 10;
export const MAX_STAMP_WIDTH_MM = 150;
/** The angle of a stamp attached to the signature. */
export const ATTACHED_STAMP_ROTATION = -8;
export const ROTATION_SNAP_DEGREES = 15;

/** One arrow-key step in mm: 1, or 5 with Shift. */
export const keyStep = (shift: boolean) => (shift ? 5 : 1);

const clamp = (value: number, low: number, high: number) => Math.min(Math.max(value, low), high);

/** To 0.1, halves upward (the nudge keeps 1.15 from reading as 1.1499…). */
export const roundTenth = (value: number) => Math.round(value * 10 + 1e-9) / 10 + 0;

/** The room the group has from where it stands, in mm, each side (negative past it); `down` may be Infinity. */
export interface GroupRoom {
  left: number;
  right: number;
  up: number;
  down: number;
}

/**
 * The group moved by (dx, dy) mm from `start`, kept within `room`. A side
 * with no room (the group stands past it) only stops the move, never turns
 * it against the pointer.
 */
export function moveGroup(start: SignatureOffset, dx: number, dy: number, room: GroupRoom): SignatureOffset {
  const within = (travel: number, back: number, ahead: number) => clamp(travel, -Math.max(0, back), Math.max(0, ahead));
  return {
    x: roundTenth(start.x + within(dx, room.left, room.right)),
    y: roundTenth(start.y + within(dy, room.up, room.down)),
  };
}

/** What a stamp may cover: the content width and its top's range (unbounded when unknown). */
export interface StampLimits {
  width: number;
  minY: number;
  maxY: number;
}

/**
 * The box as it may stand: 10..min(150, limit) mm wide, inside the content
 * width and height (its height follows `aspect`, picture height / width),
 * positions to 0.1 mm and the angle a whole degree in -180..179.
 */
export function clampStampBox(box: StampBox, limits: StampLimits, aspect: number): StampBox {
  const width = roundTenth(Math.min(Math.max(box.width, MIN_STAMP_WIDTH_MM), Math.min(MAX_STAMP_WIDTH_MM, limits.width)));
  const highestTop = Math.max(limits.minY, limits.maxY - width * aspect);
  return {
    x: roundTenth(clamp(box.x, 0, Math.max(0, limits.width - width))),
    y: roundTenth(clamp(box.y, limits.minY, highestTop)),
    width,
    rotation: wrapDegrees(Math.round(box.rotation)),
  };
}

/**
 * The box as the page draws it: no wider than the content and inside its
 * width, unrounded, so a box that fits is drawn exactly where it was put.
 */
export function withinContentWidth(box: StampBox, contentWidth: number): StampBox {
  const width = clamp(box.width, MIN_STAMP_WIDTH_MM, Math.min(MAX_STAMP_WIDTH_MM, contentWidth));
  return { ...box, width, x: clamp(box.x, 0, Math.max(0, contentWidth - width)) };
}

/**
 * The limits widened to hold `box` where it stands: a gesture that starts
 * outside them never moves the stamp against the pointer.
 */
export function limitsHolding(limits: StampLimits, box: StampBox, aspect: number): StampLimits {
  return {
    width: Math.max(limits.width, box.x + box.width),
    minY: Math.min(limits.minY, box.y),
    maxY: Math.max(limits.maxY, box.y + box.width * aspect),
  };
}

/** An angle brought into -180..179 (180 reads -180). */
function wrapDegrees(degrees: number): number {
  return ((((degrees + 180) % 360) + 360) % 360) - 180;
}

export type Corner = 'nw' | 'ne' | 'sw' | 'se';
export const CORNERS: readonly Corner[] = ['nw', 'ne', 'sw', 'se'];

/**
 * The box resized by dragging `corner` dx mm to the side: only horizontal
 * travel counts, the proportions stay, and the opposite corner stays put.
 */
export function resizeFromCorner(start: StampBox, corner: Corner, dx: number, limits: StampLimits, aspect: number): StampBox {
  const west = corner === 'nw' || corner === 'sw';
  const north = corner === 'nw' || corner === 'ne';
  const widest = Math.min(MAX_STAMP_WIDTH_MM, limits.width);
  const width = clamp(start.width + (west ? -dx : dx), MIN_STAMP_WIDTH_MM, widest);
  const grown = width - start.width;
  return {
    ...start,
    width,
    x: west ? start.x - grown : start.x,
    y: north ? start.y - grown * aspect : start.y,
  };
}

/**
 * The angle in degrees, clockwise from straight up, of the line from the
 * stamp's centre to the pointer (screen coordinates, y downward); with
 * `snap` the nearest multiple of 15.
 */
export function pointerAngle(centre: { x: number; y: number }, pointer: { x: number; y: number }, snap: boolean): number {
  const degrees = (Math.atan2(pointer.y - centre.y, pointer.x - centre.x) * 180) / Math.PI + 90;
  return snap ? Math.round(degrees / ROTATION_SNAP_DEGREES) * ROTATION_SNAP_DEGREES : degrees;
}
