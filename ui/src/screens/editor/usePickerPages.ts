// One list a picker offers, read from the core a page at a time: the first
// page when the editor opens, the next when the list is scrolled to its end,
// and the first page of a new search once typing pauses. Answers to an older
// search are dropped.
import { useEffect, useRef, useState } from 'preact/hooks';
import { errorText } from '../../platform/errorText';
import type { PageRequest, PageResult } from '../../records/page';
import { toast } from '../../ui/toasts';
import { useSettled } from '../../ui/useSettled';

const PAGE_SIZE = 50;

export interface PickerPages<Row> {
  /** The pages read so far of the current search, in the core's order. */
  entries: Row[];
  /** Whether the company has any row at all (known after the first answer). */
  hasAny: boolean;
  /** The answer to what was typed last has not come yet: `entries` belong to an earlier search. */
  searching: boolean;
  /** The picker's query changed. */
  search(query: string): void;
  /** The picker's list reached its end: read the next page, if any. */
  more(): void;
  /** Reads the current search again from its first page. */
  reload(): void;
}

export function usePickerPages<Row>(
  companyId: number,
  query: (companyId: number, request: PageRequest) => Promise<PageResult<Row>>,
): PickerPages<Row> {
  const [typed, setTyped] = useState('');
  const search = useSettled(typed);
  // A new search starts again from its first page.
  const [wanted, setWanted] = useState({ search, page: 1, generation: 0 });
  const [read, setRead] = useState<{ search: string; rows: Row[]; page: number; pageCount: number; totalAll: number } | null>(null);
  const latest = useRef(0);

  useEffect(() => setWanted((now) => (now.search === search ? now : { search, page: 1, generation: now.generation })), [search]);

  useEffect(() => {
    const ticket = ++latest.current;
    query(companyId, { search: wanted.search, page: wanted.page, pageSize: PAGE_SIZE }).then(
      (answer) => {
        if (ticket !== latest.current) return;
        setRead((before) => ({
          search: wanted.search,
          rows: answer.page > 1 && before ? [...before.rows, ...answer.rows] : answer.rows,
          page: answer.page,
          pageCount: answer.pageCount,
          totalAll: answer.totalAll,
        }));
      },
      (failure: unknown) => {
        if (ticket === latest.current) toast.error(errorText(failure));
      },
    );
  }, [companyId, wanted]);

  return {
    entries: read?.rows ?? [],
    hasAny: (read?.totalAll ?? 0) > 0,
    searching: read?.search !== typed,
    search: setTyped,
    more: () => {
      // Not while a newer search is awaited: its first page comes instead.
      if (typed === wanted.search && read && read.page === wanted.page && wanted.page < read.pageCount) setWanted({ ...wanted, page: wanted.page + 1 });
    },
    reload: () => setWanted((now) => ({ search: now.search, page: 1, generation: now.generation + 1 })),
  };
}
