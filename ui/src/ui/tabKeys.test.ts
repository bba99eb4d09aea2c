import { expect, test } from 'vitest';
import { tabAfterKey } from './tabKeys';

test.each([
  ['ArrowRight', 1, false, 2],
  ['ArrowLeft', 1, false, 0],
  ['ArrowRight', 5, false, 0],
  ['ArrowLeft', 0, false, 5],
  ['ArrowLeft', 1, true, 2],
  ['ArrowRight', 1, true, 0],
  ['ArrowLeft', 5, true, 0],
  ['Home', 3, true, 0],
  ['End', 3, false, 5],
  ['ArrowDown', 3, false, null],
  ['Enter', 3, true, null],
] as const)('%s on tab %i of six (right to left: %s) goes to tab %s', (key, index, rightToLeft, expected) => {
  expect(tabAfterKey(key, index, 6, rightToLeft)).toBe(expected);
});
