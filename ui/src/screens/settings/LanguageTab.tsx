import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import type { AppSettings } from '../../records/settings';
import { changeLanguage, update, useSettings } from '../../state/settings';
import { toast } from '../../ui/toasts';
import { RadioCards } from './RadioCards';

const failed = (failure: unknown) => {
  toast.error(errorText(failure));
};

/** The interface language and the theme, each applied and stored as soon as it is chosen. */
export function LanguageTab() {
  const { settings } = useSettings();
  return (
    <div class="stack">
      <section class="card">
        <div class="card-header">
          <h2>{t('settings:language.title')}</h2>
        </div>
        <div class="card-body stack">
          <p class="muted">{t('settings:language.hint')}</p>
          <RadioCards<AppSettings['language']>
            name="language"
            label={t('settings:language.title')}
            cards={[
              { value: 'en', label: t('common:language.en'), lang: 'en' },
              { value: 'ar', label: t('common:language.ar'), lang: 'ar' },
            ]}
            value={settings.language}
            onChange={(code) => changeLanguage(code).catch(failed)}
          />
        </div>
      </section>
      <section class="card">
        <div class="card-header">
          <h2>{t('settings:language.theme')}</h2>
        </div>
        <div class="card-body">
          <RadioCards<AppSettings['theme']>
            name="theme"
            label={t('settings:language.theme')}
            cards={[
              { value: 'light', label: t('settings:language.themes.light') },
              { value: 'dark', label: t('settings:language.themes.dark') },
            ]}
            value={settings.theme}
            onChange={(theme) => update({ theme }).catch(failed)}
          />
        </div>
      </section>
    </div>
  );
}
