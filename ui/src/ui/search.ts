/**
 * The search rule: the query trimmed and lower-cased matches a row when any
 * given text contains it; an empty query matches everything; missing texts
 * are skipped.
 */
export function matchesSearch(query: string, ...texts: Array<string | null | undefined>): boolean {
  const needle = query.trim().toLowerCase();
  if (!needle) return true;
  return texts.some((text) => typeof text === 'string' && text.toLowerCase().includes(needle));
}
