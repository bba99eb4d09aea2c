import { describe, expect, test } from 'vitest';
import { shiftInside } from './keepInside';

describe('a free piece brought inside its page (px, the page from 50 to 1050)', () => {
  test.each([
    ['inside stays', 400, 100, 0],
    ['past the top comes down to it', -350, 100, 400],
    ['past the foot goes up to it', 1000, 100, -50],
    ['far past the foot goes up, never past the top', 2000, 100, -1050],
    ['taller than the page keeps its top on the page', 40, 1200, 10],
    ['taller than the page and below its top goes up to it', 60, 1200, -10],
  ])('%s', (_, top, height, shift) => {
    expect(shiftInside(top, height, 50, 1050)).toBe(shift);
  });
});
