export type Theme = 'light' | 'dark';

/** Sets the document root's data-theme, which the stylesheet keys its colours on. */
export function applyTheme(theme: Theme): void {
  // A stored value other than "dark" (an old or hand-edited row) shows the light theme.
  document.documentElement.setAttribute('data-theme', theme === 'dark' ? 'dark' : 'light');
}
