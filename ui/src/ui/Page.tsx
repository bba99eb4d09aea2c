import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

interface Props {
  title: ComponentChildren;
  subtitle?: ComponentChildren;
  actions?: ComponentChildren;
  children?: ComponentChildren;
}

/** One screen's page: a header that never prints, then the content. */
export function Page({ title, subtitle, actions, children }: Props) {
  const actionBar = useRef<HTMLDivElement>(null);
  // A screen reached by an action whose control went away with the screen before (a saved editor)
  // would leave the keyboard on the page body: the screen's first action takes it.
  useEffect(() => {
    const active = document.activeElement;
    if (active && active !== document.body) return;
    actionBar.current?.querySelector<HTMLElement>('button:not([disabled]), [href]')?.focus();
  }, [!!actions]);
  return (
    <div class="page">
      <header class="page-header no-print">
        <div class="page-heading">
          <h1>{title}</h1>
          {subtitle && <p class="muted">{subtitle}</p>}
        </div>
        {actions && (
          <div class="page-actions" ref={actionBar}>
            {actions}
          </div>
        )}
      </header>
      {children}
    </div>
  );
}
