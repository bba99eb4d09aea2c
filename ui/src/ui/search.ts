/**
 * The search rule: the query trimmed and lower-cased matches a row when any
 * given text contains it; an empty query matches everything; missing texts
 * are skipped.
 */
export function matchesSearch(query: string, ...texts: Array<string | null | undefined>): boolean {
  return searchKey(...texts).includes(searchNeedle(query));
}

/** The query as the rule compares it. */
export function searchNeedle(query: string): string {
  return query.trim().toLowerCase();
}

/**
 * A row's texts as one text that contains a needle exactly when one of the
 * texts does: lists searched on every keystroke build it once per row.
 */
export function searchKey(...texts: Array<string | null | undefined>): string {
  // A separator no typed query holds, so no match spans two texts.
  return texts
    .filter((text): text is string => typeof text === 'string')
    .map((text) => text.toLowerCase())
    .join('\u0000');
}
