import { describe, expect, test } from 'vitest';
import { acceptDecimalText, decimalValue } from './fields';

describe('decimal field', () => {
  test.each([
    ['١٢٫٥', false, '12.5'],
    ['۱۲۳', false, '123'],
    ['1,000', false, '1000'],
    ['12a', false, null],
    ['1.2.3', false, null],
    ['-5', false, null],
    ['-5', true, '-5'],
    ['5-', true, null],
    ['', false, ''],
    ['.', false, '.'],
  ])('typing %j (negatives allowed: %s) keeps %j', (typed, allowNegative, kept) => {
    expect(acceptDecimalText(typed, allowNegative)).toBe(kept);
  });

  test('a text that spells no number reports 0', () => {
    expect(['', '.', '-', '12.', '0.5'].map(decimalValue)).toEqual([0, 0, 0, 12, 0.5]);
  });
});
