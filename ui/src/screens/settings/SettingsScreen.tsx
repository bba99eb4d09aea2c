import { t } from '../../i18n';
import { replaceQuery, useLocation } from '../../state/router';
import { Page } from '../../ui/Page';
import { selectedTab, settingsTabs } from './tabs';
import './settings.css';

/** The settings page: the tab strip, then the selected tab (the `tab` query value). */
export function SettingsScreen() {
  const { query } = useLocation();
  const selected = selectedTab(query.get('tab'));
  return (
    <Page title={t('settings:title')}>
      <div class="settings-tabs" role="tablist">
        {settingsTabs.map((tab) => {
          const active = tab === selected;
          return (
            <button
              key={tab.key}
              type="button"
              role="tab"
              id={`settings-tab-${tab.key}`}
              aria-selected={active}
              aria-controls="settings-tab-panel"
              class={active ? 'settings-tab active' : 'settings-tab'}
              onClick={() => replaceQuery({ tab: tab.key })}
            >
              {t(tab.label)}
            </button>
          );
        })}
      </div>
      <div id="settings-tab-panel" role="tabpanel" aria-labelledby={`settings-tab-${selected.key}`} key={selected.key}>
        {selected.render()}
      </div>
    </Page>
  );
}
