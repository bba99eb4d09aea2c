// A choice among many entries (ten thousand customers) that stays instant:
// the field filters as the user types, by the shared search rule, and the
// list draws only the rows in view. Entries read page by page from the core
// are told the query and asked for more at the list's end. Keyboard: Up / Down move, Enter
// chooses the entry shown (with none shown yet while the search runs, the first found),
// Escape closes; Home and End jump within the list.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { searchKey, searchNeedle } from './search';
import './searchPicker.css';
import { useUniqueId } from './useUniqueId';

/** Must match the row height in searchPicker.css: rows are placed by it. */
const ROW_HEIGHT = 36;
const ROWS_SHOWN = 8;
const OVERSCAN = 4;

interface Props<Item> {
  entries: readonly Item[];
  /** The chosen entry's key, or null for none (the placeholder). */
  value: string | number | null;
  entryKey(entry: Item): string | number;
  /** What the field shows for the chosen entry and the list for each entry. */
  label(entry: Item): string;
  /** The texts the search looks in. */
  searchTexts(entry: Item): Array<string | null | undefined>;
  /** Receives the chosen entry, or null when the placeholder entry was chosen. */
  onChoose(entry: Item | null): void;
  placeholder: string;
  /** Offer the placeholder as the list's first entry, choosing none. */
  clearable?: boolean;
  /** Shown when the query matches nothing. */
  noResults: string;
  /** The entry's line in the list; its label when absent. */
  renderEntry?(entry: Item): ComponentChildren;
  ariaLabel?: string;
  invalid?: boolean;
  /** The chosen entry, when it may be missing from `entries`. */
  chosen?: Item | null;
  /** Told each change of the query (the empty query when the list closes). */
  onQuery?(query: string): void;
  /** Called when the list's end comes into view. */
  onEnd?(): void;
  /** `entries` answer an earlier query: the one typed last is still being searched. */
  searching?: boolean;
  class?: string;
}

/** A list row: an entry, or the placeholder (null). */
type Row<Item> = Item | null;

export function SearchPicker<Item>(props: Props<Item>) {
  const { entries, value, entryKey, label, searchTexts, onChoose, placeholder, clearable, noResults, renderEntry } = props;
  const listId = useUniqueId();
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [active, setActive] = useState(0);
  const [scrollTop, setScrollTop] = useState(0);

  const found = useMemo(() => (value === null ? null : (entries.find((entry) => entryKey(entry) === value) ?? null)), [entries, value]);
  const chosen = props.chosen !== undefined ? props.chosen : found;
  // One lower-cased text per entry, built when the entries change, not per keystroke.
  const keys = useMemo(() => entries.map((entry) => searchKey(...searchTexts(entry))), [entries]);
  const rows = useMemo<Array<Row<Item>>>(() => {
    const needle = searchNeedle(query);
    const matching = needle ? entries.filter((_, i) => keys[i].includes(needle)) : [...entries];
    return clearable && !needle ? [null, ...matching] : matching;
  }, [entries, keys, query, clearable]);

  // Enter pressed while the typed query was still being searched.
  const chooseWhenFound = useRef(false);
  const close = () => {
    chooseWhenFound.current = false;
    setOpen(false);
    setQuery('');
  };
  const choose = (row: Row<Item>) => {
    close();
    onChoose(row);
  };
  const start = (initial = '') => {
    setQuery(initial);
    setActive(0);
    setScrollTop(0);
    setOpen(true);
  };

  // Once chosen, the field keeps the focus with its text selected, so typing searches anew.
  useEffect(() => {
    if (!open && document.activeElement === input.current) input.current?.select();
  }, [open]);

  useEffect(() => {
    chooseWhenFound.current = false;
    props.onQuery?.(query);
  }, [query]);

  useEffect(() => {
    if (!chooseWhenFound.current || props.searching) return;
    chooseWhenFound.current = false;
    if (rows.length > 0) choose(rows[0]);
  }, [props.searching, rows]);

  // Keep the active row in view when the keyboard moves it.
  useEffect(() => {
    const box = list.current;
    if (!open || !box) return;
    const top = active * ROW_HEIGHT;
    if (top < box.scrollTop) box.scrollTop = top;
    else if (top + ROW_HEIGHT > box.scrollTop + box.clientHeight) box.scrollTop = top + ROW_HEIGHT - box.clientHeight;
  }, [active, open]);

  const move = (to: number) => setActive(Math.max(0, Math.min(rows.length - 1, to)));
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.isComposing) return;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp':
        event.preventDefault();
        if (!open) start();
        else move(active + (event.key === 'ArrowDown' ? 1 : -1));
        break;
      case 'Home':
      case 'End':
        if (!open) return;
        event.preventDefault();
        move(event.key === 'Home' ? 0 : rows.length - 1);
        break;
      case 'Enter':
        if (!open) return;
        event.preventDefault();
        if (active < rows.length) choose(rows[active]);
        else if (props.searching) chooseWhenFound.current = true;
        break;
      case 'Escape':
        if (!open) return;
        // Only the list closes; a dialog around the picker stays.
        event.preventDefault();
        event.stopPropagation();
        close();
        break;
      case 'Tab':
        close();
        break;
    }
  };

  // The active row shows its whole text over the rows below it; near the list's end the
  // list grows by what it spills, so nothing of it is cut.
  const activeRow = useRef<HTMLDivElement>(null);
  const [spill, setSpill] = useState(0);
  useLayoutEffect(() => {
    const height = activeRow.current?.offsetHeight ?? ROW_HEIGHT;
    setSpill(Math.max(0, height - ROW_HEIGHT - (rows.length - 1 - active) * ROW_HEIGHT));
  }, [open, active, rows]);

  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(rows.length, first + ROWS_SHOWN + 2 * OVERSCAN);
  const optionId = (index: number) => `${listId}-${index}`;
  useEffect(() => {
    if (open && last >= rows.length) props.onEnd?.();
  }, [open, last, rows.length]);
  const shown = open ? query : chosen ? label(chosen) : '';

  return (
    <div class={['picker', props.class ?? ''].filter(Boolean).join(' ')}>
      <input
        ref={input}
        type="text"
        role="combobox"
        dir="auto"
        class={['input', 'picker-input', props.invalid ? 'has-error' : ''].filter(Boolean).join(' ')}
        aria-label={props.ariaLabel ?? placeholder}
        aria-expanded={open}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={open && rows.length > 0 ? optionId(active) : undefined}
        placeholder={placeholder}
        value={shown}
        // A name longer than the field is read whole on hover.
        title={open ? undefined : shown || undefined}
        onMouseDown={() => {
          if (!open) start();
        }}
        onFocus={() => {
          if (!open) start();
        }}
        onBlur={close}
        onInput={(event) => start(event.currentTarget.value)}
        onKeyDown={onKeyDown}
      />
      {open && (
        <div
          ref={list}
          id={listId}
          role="listbox"
          class="picker-list"
          style={{ maxHeight: `${ROWS_SHOWN * ROW_HEIGHT + 2}px` }}
          // Choosing with the pointer must not take the focus from the field first.
          onMouseDown={(event) => event.preventDefault()}
          onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
        >
          {rows.length === 0 ? (
            <div class="picker-empty">{noResults}</div>
          ) : (
            <div class="picker-rows" style={{ height: `${rows.length * ROW_HEIGHT + spill}px` }}>
              {rows.slice(first, last).map((row, offset) => {
                const index = first + offset;
                const selected = row === null ? chosen === null : chosen !== null && entryKey(row) === entryKey(chosen);
                return (
                  <div
                    key={row === null ? '' : entryKey(row)}
                    ref={index === active ? activeRow : undefined}
                    id={optionId(index)}
                    role="option"
                    aria-selected={selected}
                    class={['picker-option', index === active ? 'active' : '', row === null ? 'muted' : ''].filter(Boolean).join(' ')}
                    style={{ top: `${index * ROW_HEIGHT}px` }}
                    onMouseMove={() => index !== active && setActive(index)}
                    onClick={() => choose(row)}
                  >
                    {row === null ? placeholder : renderEntry ? renderEntry(row) : label(row)}
                  </div>
                );
              })}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
