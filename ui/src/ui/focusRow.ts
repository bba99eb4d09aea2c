/**
 * Gives the keyboard back once the row it was on is gone: to the last usable row action of the row now
 * in the removed row's place (of the last row when the removed one was last), else to `fallback`.
 * Does nothing while the focus is still on something.
 */
export function focusRowAt(table: Element | null, index: number, fallback: HTMLElement | null): void {
  if (document.activeElement && document.activeElement !== document.body) return;
  const rows = table?.querySelectorAll('tbody tr') ?? [];
  const row = rows[Math.min(index, rows.length - 1)];
  const actions = row ? [...row.querySelectorAll<HTMLElement>('.row-actions button:not([disabled])')] : [];
  (actions.at(-1) ?? fallback)?.focus();
}
