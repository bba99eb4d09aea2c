// A choice among a few entries whose list the page draws itself, so it looks
// the same in every host (a native <select> opens a menu of the toolkit's own
// colours that no stylesheet reaches) and shows each name whole. It follows
// the select-only combobox pattern: the focus stays on the field while the
// list is open. Keyboard: Down / Up / Enter / Space open the list; Up / Down,
// Home / End, Page Up / Page Down move; Enter or Space chooses; Escape and Tab
// close; typing letters jumps to the entry that starts with them.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Icon } from './Icon';
import './dropdownSelect.css';
import { useUniqueId } from './useUniqueId';

/** How long typed letters add up to one search before a new one starts. */
const TYPEAHEAD_MS = 600;
const PAGE_STEP = 10;
/** The list is at least this wide, wider than its field where names need room. */
const LIST_MIN_WIDTH = 260;
const LIST_MARGIN = 8;

interface Props<Item> {
  entries: readonly Item[];
  value: string | number;
  entryKey(entry: Item): string | number;
  label(entry: Item): string;
  /** Called with an entry other than the chosen one. */
  onChoose(entry: Item): void;
  /** The id of the visible element that names the field. */
  labelledBy: string;
  /** Drawn before the chosen entry's name in the field (a logo). */
  leading?: ComponentChildren;
  class?: string;
}

interface Placement {
  top: number;
  left: number;
  width: number;
  maxHeight: number;
}

export function DropdownSelect<Item>(props: Props<Item>) {
  const { entries, value, entryKey, label, onChoose, labelledBy, leading } = props;
  const listId = useUniqueId();
  const root = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(0);
  const [placement, setPlacement] = useState<Placement | null>(null);
  const typed = useRef({ text: '', at: 0 });

  const chosenIndex = entries.findIndex((entry) => entryKey(entry) === value);
  const chosen = chosenIndex >= 0 ? entries[chosenIndex] : undefined;
  const optionId = (index: number) => `${listId}-${index}`;

  const show = (at: number) => {
    setActive(Math.max(0, Math.min(entries.length - 1, at)));
    setOpen(true);
  };
  const close = () => {
    setOpen(false);
    typed.current.text = '';
  };
  const choose = (index: number) => {
    close();
    const entry = entries[index];
    if (entry !== undefined && index !== chosenIndex) onChoose(entry);
  };

  // The list floats above the page under its field, as wide as names need and
  // no further than the window's edge; it opens towards the reading direction.
  useLayoutEffect(() => {
    if (!open || !root.current) return setPlacement(null);
    const box = root.current.getBoundingClientRect();
    const rtl = getComputedStyle(root.current).direction === 'rtl';
    const room = rtl ? box.right - LIST_MARGIN : window.innerWidth - box.left - LIST_MARGIN;
    const width = Math.min(Math.max(box.width, LIST_MIN_WIDTH), room);
    const top = box.bottom + 4;
    setPlacement({
      top,
      left: rtl ? box.right - width : box.left,
      width,
      maxHeight: Math.max(120, window.innerHeight - top - LIST_MARGIN),
    });
  }, [open]);

  // A pointer press elsewhere, a resize or a scroll of the page under it closes the list.
  useEffect(() => {
    if (!open) return;
    const outside = (event: Event) => {
      if (!root.current?.contains(event.target as Node)) close();
    };
    const scrolled = (event: Event) => {
      if (!list.current?.contains(event.target as Node)) close();
    };
    document.addEventListener('pointerdown', outside, true);
    document.addEventListener('scroll', scrolled, true);
    window.addEventListener('resize', close);
    return () => {
      document.removeEventListener('pointerdown', outside, true);
      document.removeEventListener('scroll', scrolled, true);
      window.removeEventListener('resize', close);
    };
  }, [open]);

  // Keep the active entry in view as the keyboard moves it.
  useEffect(() => {
    const box = list.current;
    const option = open ? document.getElementById(optionId(active)) : null;
    if (!box || !option) return;
    if (option.offsetTop < box.scrollTop) box.scrollTop = option.offsetTop;
    else if (option.offsetTop + option.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = option.offsetTop + option.offsetHeight - box.clientHeight;
  }, [open, active, placement]);

  /** The next entry, from the active one on, whose name starts with the letters typed lately. */
  const typeahead = (letter: string) => {
    const now = Date.now();
    const text = (now - typed.current.at < TYPEAHEAD_MS ? typed.current.text : '') + letter.toLocaleLowerCase();
    typed.current = { text, at: now };
    const from = open ? active : Math.max(chosenIndex, 0);
    // A new search starts after the current entry; a longer one may stay on it.
    const start = text.length === 1 ? from + 1 : from;
    for (let step = 0; step < entries.length; step++) {
      const index = (start + step) % entries.length;
      if (label(entries[index]).trim().toLocaleLowerCase().startsWith(text)) return show(index);
    }
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.isComposing || entries.length === 0) return;
    const current = open ? active : Math.max(chosenIndex, 0);
    const step = open ? 1 : 0;
    const moves: Record<string, number> = {
      ArrowDown: current + step,
      ArrowUp: current - step,
      Home: 0,
      End: entries.length - 1,
      PageDown: current + PAGE_STEP,
      PageUp: current - PAGE_STEP,
    };
    const confirms = event.key === 'Enter' || event.key === ' ' || (event.altKey && event.key === 'ArrowUp');
    if (confirms || event.key in moves) {
      event.preventDefault();
      if (confirms && open) choose(active);
      else show(confirms ? current : moves[event.key]);
    } else if (event.key === 'Escape' && open) {
      // Only the list closes; a dialog around the field stays.
      event.preventDefault();
      event.stopPropagation();
      close();
    } else if (event.key === 'Tab') {
      close();
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      typeahead(event.key);
    }
  };

  const name = chosen === undefined ? '' : label(chosen);
  return (
    <div ref={root} class={['dropdown', props.class ?? ''].filter(Boolean).join(' ')}>
      <div
        role="combobox"
        tabIndex={0}
        class="dropdown-field"
        aria-labelledby={labelledBy}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={listId}
        aria-activedescendant={open ? optionId(active) : undefined}
        onClick={() => (open ? close() : show(Math.max(chosenIndex, 0)))}
        onKeyDown={onKeyDown}
        onBlur={close}
      >
        {leading}
        <span class="dropdown-value" dir="auto" title={name}>
          {name}
        </span>
        <Icon name="chevronDown" size={14} class="dropdown-chevron" />
      </div>
      {open && (
        <ul
          ref={list}
          id={listId}
          role="listbox"
          class="dropdown-list"
          aria-labelledby={labelledBy}
          style={placement ? { top: `${placement.top}px`, left: `${placement.left}px`, width: `${placement.width}px`, maxHeight: `${placement.maxHeight}px` } : { visibility: 'hidden' }}
          // Choosing with the pointer must not take the focus from the field first.
          onMouseDown={(event) => event.preventDefault()}
        >
          {entries.map((entry, index) => (
            <li
              key={entryKey(entry)}
              id={optionId(index)}
              role="option"
              dir="auto"
              aria-selected={index === chosenIndex}
              class={index === active ? 'active' : undefined}
              onMouseMove={() => index !== active && setActive(index)}
              onClick={() => choose(index)}
            >
              {label(entry)}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
