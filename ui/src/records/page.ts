/** What a list screen asks for: the search text and the page it shows. */
export interface PageRequest {
  search: string;
  /** Truncated and clamped to 1 … pageCount by the core. */
  page: number;
  pageSize: number;
}

/** One page of a searched list. */
export interface PageResult<Row> {
  rows: Row[];
  /** Rows matching the search. */
  total: number;
  /** Rows before the search. */
  totalAll: number;
  /** The page actually shown. */
  page: number;
  pageCount: number;
}
