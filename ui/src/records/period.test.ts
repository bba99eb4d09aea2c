import { describe, expect, test } from 'vitest';
import { choiceOf, isBackwards, periodOf, type PeriodChoice } from './period';

describe('periods', () => {
  test.each<[PeriodChoice, string, string | null, string | null]>([
    ['thisMonth', '2024-02-10', '2024-02-01', '2024-02-29'],
    ['thisMonth', '2025-02-28', '2025-02-01', '2025-02-28'],
    ['lastMonth', '2025-01-15', '2024-12-01', '2024-12-31'],
    ['lastMonth', '2025-03-31', '2025-02-01', '2025-02-28'],
    ['thisYear', '2025-12-31', '2025-01-01', '2025-12-31'],
    ['lastYear', '2025-01-01', '2024-01-01', '2024-12-31'],
    ['allTime', '2025-06-15', null, null],
  ])('%s on %s runs from %s to %s', (choice, today, from, to) => {
    expect(periodOf(choice, today)).toEqual({ from, to });
  });

  test('dates chosen by hand are named by the choice they match, or none', () => {
    expect(choiceOf({ from: '2025-01-01', to: '2025-12-31' }, '2025-06-15')).toBe('thisYear');
    expect(choiceOf({ from: null, to: null }, '2025-06-15')).toBe('allTime');
    expect(choiceOf({ from: '2025-01-02', to: '2025-12-31' }, '2025-06-15')).toBeNull();
  });

  test('a period that ends before it starts is backwards; an open end never is', () => {
    expect(isBackwards({ from: '2025-02-01', to: '2025-01-31' })).toBe(true);
    expect(isBackwards({ from: '2025-02-01', to: '2025-02-01' })).toBe(false);
    expect(isBackwards({ from: '2025-02-01', to: null })).toBe(false);
  });
});
