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
