// What the stamp and the signature group share as placeable pieces: a
// pointer gesture followed in millimetres and reported once, on release,
// and the arrow keys that nudge the piece (1 mm, Shift 5 mm) or Escape that
// gives up its selection.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { keyStep } from './geometry';

/** A gesture under way: where the pointer went down and the preview's scale. */
export interface Gesture<Value> {
  pointerId: number;
  startX: number;
  startY: number;
  pxPerMm: number;
  /** The value shown, reported on release. */
  shown?: Value;
}

type Follow<Value, G> = (gesture: G, dxMm: number, dyMm: number, event: PointerEvent) => Value;

export function usePlacementGesture<Value, G extends Gesture<Value>>(
  onChange: ((value: Value) => void) | undefined,
  follow: Follow<Value, G>,
) {
  const gesture = useRef<G | null>(null);
  const [pending, setPending] = useState<Value | null>(null);

  const current = (event: PointerEvent) => {
    const under = gesture.current;
    return under && under.pointerId === event.pointerId ? under : null;
  };

  return {
    /** The value being dragged, until the gesture ends. */
    pending,
    /** Starts following the pointer pressed on `target`. */
    start(target: Element, event: PointerEvent, state: Omit<G, keyof Gesture<Value>> & { pxPerMm: number }) {
      target.setPointerCapture(event.pointerId);
      gesture.current = { pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, ...state } as G;
    },
    handlers: {
      onPointerMove(event: JSX.TargetedPointerEvent<HTMLElement>) {
        const under = current(event);
        if (!under) return;
        under.shown = follow(under, (event.clientX - under.startX) / under.pxPerMm, (event.clientY - under.startY) / under.pxPerMm, event);
        setPending(under.shown);
      },
      onPointerUp: release,
      onPointerCancel: release,
    },
  };

  function release(event: JSX.TargetedPointerEvent<HTMLElement>) {
    const under = current(event);
    if (!under) return;
    gesture.current = null;
    if (under.shown !== undefined) onChange?.(under.shown);
    setPending(null);
  }
}

/** The keys of a selected piece: arrows nudge it by `(dx, dy)` mm, Escape deselects. */
export function nudgeKeys(deselect: () => void, nudge: (dxMm: number, dyMm: number, piece: HTMLElement) => void) {
  return (event: JSX.TargetedKeyboardEvent<HTMLElement>) => {
    if (event.key === 'Escape') return deselect();
    const direction = arrowDirection(event.key);
    if (!direction) return;
    event.preventDefault();
    const step = keyStep(event.shiftKey);
    nudge(direction[0] * step, direction[1] * step, event.currentTarget);
  };
}

/** The arrow key's direction as (dx, dy), or null for any other key. */
function arrowDirection(key: string): [number, number] | null {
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
