import { render, type ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

/** Draws its children into a container at the end of the body, above the screen's layout. */
export function Portal({ children }: { children: ComponentChildren }) {
  const container = useRef<HTMLDivElement | null>(null);
  useLayoutEffect(() => {
    const element = document.createElement('div');
    document.body.appendChild(element);
    container.current = element;
    return () => {
      render(null, element);
      element.remove();
    };
  }, []);
  useLayoutEffect(() => {
    if (container.current) render(<>{children}</>, container.current);
  });
  return null;
}
