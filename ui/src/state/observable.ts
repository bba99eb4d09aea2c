// A value that components can watch: `useObservable` redraws a component
// whenever the value is replaced.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

export interface Observable<T> {
  get(): T;
  set(next: T): void;
  subscribe(listener: (value: T) => void): () => void;
}

export function observable<T>(initial: T): Observable<T> {
  let value = initial;
  const listeners = new Set<(value: T) => void>();
  return {
    get: () => value,
    set(next) {
      if (Object.is(next, value)) return;
      value = next;
      for (const listener of [...listeners]) listener(value);
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export function useObservable<T>(source: Observable<T>): T {
  const [, redraw] = useState(0);
  const drawn = useRef<T>(source.get());
  drawn.current = source.get();
  // Subscribed as soon as the component is in the document; a change between
  // the draw and the subscription (an address typed while the frame first
  // draws) is caught by comparing with what was drawn, not with what is
  // there by the time the subscription runs.
  useLayoutEffect(() => {
    const stop = source.subscribe(() => redraw((n) => n + 1));
    if (source.get() !== drawn.current) redraw((n) => n + 1);
    return stop;
  }, [source]);
  return drawn.current;
}
