// Pagination rules shared by every list: the remembered page size per list,
// the page read from the location's query, and the page numbers of the bar.
import { useEffect, useRef, useState } from 'preact/hooks';
import { replaceQuery, useLocation } from '../state/router';

export const pageSizes = [10, 25, 50, 100] as const;
export const defaultPageSize = 25;

const storageKey = (listName: string) => `pageSize:${listName}`;

/** The remembered size for a list when it is one of the offered sizes, else 25. */
export function readPageSize(listName: string, storage: Pick<Storage, 'getItem'> | undefined = safeStorage()): number {
  try {
    const stored = Number(storage?.getItem(storageKey(listName)));
    return (pageSizes as readonly number[]).includes(stored) ? stored : defaultPageSize;
  } catch {
    return defaultPageSize;
  }
}

export function rememberPageSize(listName: string, size: number, storage = safeStorage()): void {
  try {
    storage?.setItem(storageKey(listName), String(size));
  } catch {
    // Without storage the size lasts only as long as the screen.
  }
}

function safeStorage(): Storage | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}

/** The `page` query parameter as a number; missing or not a number is 1. */
export function requestedPage(raw: string | null): number {
  if (raw === null || raw.trim() === '') return 1;
  const value = Number(raw);
  return Number.isFinite(value) ? value : 1;
}

export interface PageWindow {
  page: number;
  pageCount: number;
  pageSize: number;
  total: number;
  /** First and last row shown, 1-based; `from` is 0 without rows. */
  from: number;
  to: number;
  /** Slice bounds of the current page within all rows. */
  start: number;
  end: number;
}

export function pageWindow(total: number, requested: number, pageSize: number): PageWindow {
  const pageCount = Math.max(1, Math.ceil(total / pageSize));
  const page = Math.min(Math.max(Math.trunc(requested), 1), pageCount);
  const start = (page - 1) * pageSize;
  const end = Math.min(page * pageSize, total);
  return { page, pageCount, pageSize, total, from: total === 0 ? 0 : start + 1, to: end, start, end };
}

/** The page numbers of the bar for `count` pages on page `current`; "gap" stands for "…". */
export function pageNumbers(count: number, current: number): Array<number | 'gap'> {
  if (count <= 7) return Array.from({ length: count }, (_, i) => i + 1);
  const start = Math.max(2, Math.min(current - 1, count - 4));
  const end = Math.min(count - 1, Math.max(current + 1, 5));
  const numbers: Array<number | 'gap'> = [1];
  if (start > 2) numbers.push('gap');
  for (let page = start; page <= end; page++) numbers.push(page);
  if (end < count - 1) numbers.push('gap');
  numbers.push(count);
  return numbers;
}

export interface PageRequest {
  /** The page asked for (whole, at least 1; not yet clamped to the page count). */
  page: number;
  pageSize: number;
  setPage(page: number): void;
  setPageSize(size: number): void;
}

function scrollMainToTop(): void {
  document.querySelector('.main-area')?.scrollTo({ top: 0 });
}

/**
 * The page a list asks for, kept in the query parameter `page`, and the
 * remembered page size. A change of `filterKey` (the screen's search and
 * filters) returns to page 1.
 */
export function usePageRequest(listName: string, filterKey: string): PageRequest {
  const { query } = useLocation();
  const [pageSize, setSize] = useState(() => readPageSize(listName));
  const lastKey = useRef(filterKey);
  const keyChanged = lastKey.current !== filterKey;
  lastKey.current = filterKey;
  const raw = query.get('page');
  const page = keyChanged ? 1 : Math.max(1, Math.trunc(requestedPage(raw)));

  const setPage = (next: number) => {
    replaceQuery({ page: next <= 1 ? null : String(Math.trunc(next)) });
    scrollMainToTop();
  };
  useEffect(() => {
    if (keyChanged && requestedPage(raw) !== 1) setPage(1);
  });
  return {
    page,
    pageSize,
    setPage,
    setPageSize(size) {
      setSize(size);
      rememberPageSize(listName, size);
      setPage(1);
    },
  };
}

export interface Pagination<Row> extends PageWindow, Omit<PageRequest, 'page' | 'pageSize'> {
  pageItems: Row[];
}

/** Pagination of rows already searched and filtered by the screen. */
export function usePagination<Row>(rows: readonly Row[], listName: string, filterKey: string): Pagination<Row> {
  const request = usePageRequest(listName, filterKey);
  const window = pageWindow(rows.length, request.page, request.pageSize);
  return {
    ...window,
    pageItems: rows.slice(window.start, window.end),
    setPage: request.setPage,
    setPageSize: request.setPageSize,
  };
}
