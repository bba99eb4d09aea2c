import { describe, expect, test } from 'vitest';
import { pageNumbers, pageWindow, readPageSize, requestedPage } from './pagination';
import { matchesSearch } from './search';

const bar = (count: number, current: number) =>
  pageNumbers(count, current)
    .map((item) => (item === 'gap' ? '…' : item))
    .join(' ');

describe('page numbers of the bar', () => {
  test.each([
    [7, 4, '1 2 3 4 5 6 7'],
    [1, 1, '1'],
    [10, 1, '1 2 3 4 5 … 10'],
    [10, 5, '1 … 4 5 6 … 10'],
    [10, 10, '1 … 6 7 8 9 10'],
    [8, 4, '1 … 3 4 5 … 8'],
    [8, 2, '1 2 3 4 5 … 8'],
    [100, 50, '1 … 49 50 51 … 100'],
  ])('%i pages on page %i show %s', (count, current, expected) => {
    expect(bar(count, current)).toBe(expected);
  });
});

describe('page window', () => {
  test.each([
    // total, requested page, size → page, pageCount, from, to
    [250, 5, 25, 5, 10, 101, 125],
    [0, 1, 25, 1, 1, 0, 0],
    [60, 99, 25, 3, 3, 51, 60],
    [60, 2.7, 25, 2, 3, 26, 50],
    [60, -4, 25, 1, 3, 1, 25],
    [11, 1, 25, 1, 1, 1, 11],
  ])('%i rows, page %d of size %i', (total, requested, size, page, pageCount, from, to) => {
    expect(pageWindow(total, requested, size)).toMatchObject({ page, pageCount, from, to });
  });

  test('the page parameter reads as a number, else 1', () => {
    expect([null, '', 'abc', '3', '2.7', '-1'].map(requestedPage)).toEqual([1, 1, 1, 3, 2.7, -1]);
  });

  test('only the offered sizes are remembered; anything else, or failing storage, gives 25', () => {
    const storage = (value: string | null) => ({ getItem: () => value });
    expect(readPageSize('customers', storage('50'))).toBe(50);
    expect(readPageSize('customers', storage('30'))).toBe(25);
    expect(readPageSize('customers', storage(null))).toBe(25);
    expect(
      readPageSize('customers', {
        getItem: () => {
          throw new Error('denied');
        },
      }),
    ).toBe(25);
  });
});

describe('search rule', () => {
  test.each([
    ['', ['anything'], true],
    ['   ', [undefined], true],
    ['  ACME ', ['Acme Trading'], true],
    ['4455', ['Bob', undefined, '300-44556'], true],
    ['أحمد', ['Ahmed', 'أحمد علي'], true],
    ['zzz', ['Acme', null, 'x'], false],
    ['a', [], false],
  ] as const)('query %j against %j matches: %s', (query, texts, expected) => {
    expect(matchesSearch(query, ...texts)).toBe(expected);
  });
});
