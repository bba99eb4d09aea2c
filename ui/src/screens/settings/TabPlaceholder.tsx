/** The body of a tab whose content is not built yet. */
export function TabPlaceholder() {
  return <div class="card settings-placeholder" data-testid="tab-placeholder" />;
}
