import { useEffect, useState } from 'preact/hooks';

/**
 * How long typing must pause before a search is asked for: keys typed faster
 * than this ask once, after the last key, and the answer still follows the
 * last key closely.
 */
export const SEARCH_PAUSE_MS = 80;

/** `value` once it has stayed the same for `pause` milliseconds; the first value at once. */
export function useSettled<T>(value: T, pause = SEARCH_PAUSE_MS): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    if (Object.is(value, settled)) return;
    const timer = setTimeout(() => setSettled(value), pause);
    return () => clearTimeout(timer);
  }, [value]);
  return settled;
}
