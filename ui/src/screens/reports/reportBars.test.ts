import { describe, expect, it } from 'vitest';
import type { MonthFigures } from '../../records/reports';
import { monthBars } from './reportBars';

const months = (pairs: [number, number][]): MonthFigures[] =>
  pairs.map(([invoiced, collected]) => ({ invoiced, collected, count: 0 }));

describe('month bars', () => {
  it.each([
    ['the busiest invoiced month fills its bar', [[200, 50], [100, 0]], [[100, 25], [50, 0]]],
    ['a collected figure above every invoiced one sets the scale', [[100, 400], [0, 0]], [[25, 100], [0, 0]]],
    ['a year of zeros draws empty bars', [[0, 0], [0, 0]], [[0, 0], [0, 0]]],
    ['amounts below one are measured against one', [[0.5, 0.25]], [[50, 25]]],
    ['a negative figure draws nothing', [[-10, 20]], [[0, 100]]],
  ] as [string, [number, number][], [number, number][]][])('%s', (_name, figures, expected) => {
    expect(monthBars(months(figures)).map((bar) => [bar.invoiced, bar.collected])).toEqual(expected);
  });
});
