import type { TranslationKey } from '../i18n';
import { t } from '../i18n';
import { Page } from '../ui/Page';

/** A screen that is not built yet: its title and nothing else. */
export function PlaceholderPage({ title }: { title: TranslationKey }) {
  return (
    <div data-testid="placeholder">
      <Page title={t(title)} />
    </div>
  );
}
