// Selection of a placeable piece: selected by a press on it, given up by a
// press anywhere else or by Escape.
import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';

export function useSelection(piece: RefObject<HTMLElement>) {
  const [selected, setSelected] = useState(false);
  useEffect(() => {
    if (!selected) return;
    const pressed = (event: PointerEvent) => {
      if (!piece.current?.contains(event.target as Node)) setSelected(false);
    };
    document.addEventListener('pointerdown', pressed, true);
    return () => document.removeEventListener('pointerdown', pressed, true);
  }, [selected]);
  return {
    selected,
    /** Selects the piece and gives it the keyboard without scrolling the preview. */
    select() {
      setSelected(true);
      piece.current?.focus({ preventScroll: true });
    },
    deselect: () => setSelected(false),
  };
}

/** The arrow key's direction as (dx, dy), or null for any other key. */
export function arrowDirection(key: string): [number, number] | null {
  switch (key) {
    case 'ArrowLeft':
      return [-1, 0];
    case 'ArrowRight':
      return [1, 0];
    case 'ArrowUp':
      return [0, -1];
    case 'ArrowDown':
      return [0, 1];
    default:
      return null;
  }
}
