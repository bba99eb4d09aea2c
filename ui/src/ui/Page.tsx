import type { ComponentChildren } from 'preact';

interface Props {
  title: ComponentChildren;
  subtitle?: ComponentChildren;
  actions?: ComponentChildren;
  children?: ComponentChildren;
}

/** One screen's page: a header that never prints, then the content. */
export function Page({ title, subtitle, actions, children }: Props) {
  return (
    <div class="page">
      <header class="page-header no-print">
        <div class="page-heading">
          <h1>{title}</h1>
          {subtitle && <p class="muted">{subtitle}</p>}
        </div>
        {actions && <div class="page-actions">{actions}</div>}
      </header>
      {children}
    </div>
  );
}
