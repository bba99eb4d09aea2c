// Reads one page of a list screen from the core whenever the search (once
// typing pauses), the filters, the page or the page size change, or when the
// screen asks for a fresh read. Answers that arrive after a newer request are
// dropped.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { errorText } from '../platform/errorText';
import { activeCompanyId } from '../state/settings';
import { pageWindow, usePageRequest, type PageWindow } from '../ui/pagination';
import { toast } from '../ui/toasts';
import { useSettled } from '../ui/useSettled';
import type { PageRequest, PageResult } from '../records/page';

export interface ListState<Row> {
  /** The page as read; null until the first answer. */
  result: PageResult<Row> | null;
  window: PageWindow | null;
  setPage(page: number): void;
  setPageSize(size: number): void;
  reload(): void;
}

/**
 * `filters` are the list's own filters beside the search (a status, say), already applied by
 * `query`; any change of the search or of a filter reads again from page 1.
 */
export function useListQuery<Row>(
  query: (companyId: number, request: PageRequest) => Promise<PageResult<Row>>,
  listName: string,
  typed: string,
  filters: readonly string[] = [],
): ListState<Row> {
  const search = useSettled(typed);
  const filterKey = [search, ...filters].join('|');
  const request = usePageRequest(listName, filterKey);
  const [result, setResult] = useState<PageResult<Row> | null>(null);
  const [generation, setGeneration] = useState(0);
  const latest = useRef(0);

  useEffect(() => {
    const ticket = ++latest.current;
    query(activeCompanyId(), { search, page: request.page, pageSize: request.pageSize }).then(
      (page) => {
        if (ticket === latest.current) setResult(page);
      },
      (failure: unknown) => {
        if (ticket === latest.current) toast.error(errorText(failure));
      },
    );
  }, [filterKey, request.page, request.pageSize, generation]);

  const reload = useCallback(() => setGeneration((n) => n + 1), []);
  return {
    result,
    window: result ? pageWindow(result.total, result.page, request.pageSize) : null,
    setPage: request.setPage,
    setPageSize: request.setPageSize,
    reload,
  };
}
