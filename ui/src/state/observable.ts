// A value that components can watch: `useObservable` redraws a component
// whenever the value is replaced.
import { useEffect, useState } from 'preact/hooks';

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
  useEffect(() => {
    // A change between the first draw and this subscription still redraws.
    const seen = source.get();
    const stop = source.subscribe(() => redraw((n) => n + 1));
    if (source.get() !== seen) redraw((n) => n + 1);
    return stop;
  }, [source]);
  return source.get();
}
