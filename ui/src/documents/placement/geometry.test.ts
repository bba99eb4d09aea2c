import { describe, expect, test } from 'vitest';
import {
  clampStampBox,
  limitsHolding,
  moveGroup,
  pointerAngle,
  resizeFromCorner,
  roundTenth,
  withinContentWidth,
  type StampLimits,
} from './geometry';

const open: StampLimits = { width: 186, minY: -Infinity, maxY: Infinity };
const box = (x: number, y: number, width = 38, rotation = -8) => ({ x, y, width, rotation });

describe('moving the sign-off group', () => {
  const room = { left: 20, right: 60, up: 30, down: Infinity };
  test.each([
    ['within its room', 5.06, -3.36, { x: 25.1, y: -3.4 }],
    ['far right stops at the section edge', 500, 0, { x: 80, y: 0 }],
    ['far left stops at the section edge', -500, 0, { x: 0, y: 0 }],
    ['above the content box stops at its top', 0, -90, { x: 20, y: -30 }],
    ['down without end on a receipt', 0, 900, { x: 20, y: 900 }],
  ])('%s', (_name, dx, dy, expected) => {
    expect(moveGroup({ x: 20, y: 0 }, dx, dy, room)).toEqual(expected);
  });

  // A group standing 5 mm past the right edge and 3 mm above its page's top.
  const past = { left: 20, right: -5, up: -3, down: 40 };
  test.each([
    ['towards the side it stands past, it stays', 8, -8, { x: 20, y: 0 }],
    ['away from it, it follows the pointer', -4, 8, { x: 16, y: 8 }],
  ])('standing past its room: %s', (_name, dx, dy, expected) => {
    expect(moveGroup({ x: 20, y: 0 }, dx, dy, past)).toEqual(expected);
  });
});

describe('the limits of a stamp', () => {
  test.each([
    ['narrower than 10 mm grows to 10', box(0, 0, 4), open, { width: 10 }],
    ['wider than 150 mm shrinks to 150', box(0, 0, 300), { ...open, width: 400 }, { width: 150 }],
    ['no wider than the content (A5, wide margins)', box(0, 0, 140), { ...open, width: 108 }, { width: 108 }],
    ['past the left edge stops at 0', box(-12, 0), open, { x: 0 }],
    ['past the right edge stops at the content width less its width', box(170, 0), open, { x: 148 }],
    ['above the content box stops at its top', box(0, -80), { ...open, minY: -50, maxY: 200 }, { y: -50 }],
    ['its bottom stays in the content box', box(0, 190), { ...open, minY: -50, maxY: 200 }, { y: 162 }],
    ['positions keep one decimal, halves upward', box(10.04, 1.15, 38.25), open, { x: 10, y: 1.2, width: 38.3 }],
    ['a rotation of 180 reads -180', box(0, 0, 38, 180), open, { rotation: -180 }],
    ['an angle is a whole degree in -180..179', box(0, 0, 38, 539.6), open, { rotation: -180 }],
    ['a negative turn wraps', box(0, 0, 38, -200.4), open, { rotation: 160 }],
  ])('%s', (_name, given, limits, expected) => {
    expect(clampStampBox(given, limits, 1)).toMatchObject(expected);
  });

  test('the picture’s height decides how low it may sit', () => {
    // A stamp twice as tall as wide (76 mm) on a content box ending 100 mm below.
    expect(clampStampBox(box(0, 90), { ...open, minY: -10, maxY: 100 }, 2).y).toBe(24);
  });
});

describe('a stamp placed for a wider paper', () => {
  test.each([
    ['placed at 140 mm on A4 stands at the right edge of A5 (124 mm)', box(140, -10), { x: 86, width: 38 }],
    ['wider than the content is drawn as wide as it', box(0, -10, 150), { x: 0, width: 124 }],
    ['one that fits is drawn exactly where it was put', box(52.34, -10.01), { x: 52.34, y: -10.01, width: 38 }],
  ])('%s', (_name, given, expected) => {
    expect(withinContentWidth(given, 124)).toMatchObject(expected);
  });
});

describe('a drag that starts outside the limits', () => {
  // A stamp whose top stands 120 mm below the sign-off where the page allows 62 (a 38 mm stamp on a 100 mm page).
  const limits = { width: 186, minY: -20, maxY: 100 };
  const start = box(10, 120);
  test.each([
    ['further down, it stays', 8, 120],
    ['back up, it follows the pointer', -8, 112],
  ])('%s', (_name, dy, y) => {
    expect(clampStampBox({ ...start, y: start.y + dy }, limitsHolding(limits, start, 1), 1).y).toBe(y);
  });
});

describe('resizing a stamp by a corner', () => {
  test('the north-west corner dragged 10 mm right keeps the south-east corner in place', () => {
    const start = box(100, -10, 38, 0);
    const resized = resizeFromCorner(start, 'nw', 10, open, 1);
    expect(resized).toEqual({ x: 110, y: 0, width: 28, rotation: 0 });
    expect([resized.x + resized.width, resized.y + resized.width]).toEqual([start.x + start.width, start.y + start.width]);
  });

  test.each([
    ['east corners grow with rightward travel', 'se', 12, { x: 100, y: -10, width: 50 }],
    ['north-east keeps its bottom-left corner', 'ne', 12, { x: 100, y: -22, width: 50 }],
    ['south-west keeps its top-right corner', 'sw', 12, { x: 112, y: -10, width: 26 }],
    ['a corner cannot make it narrower than 10 mm', 'se', -100, { width: 10 }],
    ['nor wider than the content', 'se', 500, { width: 150 }],
  ] as const)('%s', (_name, corner, dx, expected) => {
    expect(resizeFromCorner(box(100, -10, 38, 0), corner, dx, { ...open, width: 400 }, 1)).toMatchObject(expected);
  });
});

describe('rotating a stamp by its handle', () => {
  const centre = { x: 100, y: 100 };
  test.each([
    ['straight up is 0°', { x: 100, y: 40 }, false, 0],
    ['to the right is 90°, clockwise', { x: 160, y: 100 }, false, 90],
    ['straight down is 180°', { x: 100, y: 160 }, false, 180],
    ['up and a little right', { x: 110, y: 40 }, false, (Math.atan2(-60, 10) * 180) / Math.PI + 90],
    ['with Shift it snaps to 15°', { x: 110, y: 40 }, true, 15],
    ['with Shift, 37° snaps to 30°', { x: 100 + Math.sin(0.6458), y: 100 - Math.cos(0.6458) }, true, 30],
  ])('%s', (_name, pointer, snap, degrees) => {
    expect(pointerAngle(centre, pointer, snap)).toBeCloseTo(degrees, 9);
  });
});

test.each([
  [1.15, 1.2],
  [-1.15, -1.1],
  [-0.04, 0],
  [2.449, 2.4],
])('%s rounds to %s', (value, rounded) => {
  expect(Object.is(roundTenth(value), rounded)).toBe(true);
});
