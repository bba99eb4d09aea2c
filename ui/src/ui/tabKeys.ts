/**
 * The tab a key moves to in a strip of `count` tabs, or null for a key that moves nothing. The arrows
 * follow the strip as drawn: in a right-to-left strip the left arrow goes to the next tab. Both ends wrap
 * round; Home and End go to the first and the last tab.
 */
export function tabAfterKey(key: string, index: number, count: number, rightToLeft: boolean): number | null {
  const forward = rightToLeft ? 'ArrowLeft' : 'ArrowRight';
  const backward = rightToLeft ? 'ArrowRight' : 'ArrowLeft';
  if (key === forward) return (index + 1) % count;
  if (key === backward) return (index - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}
