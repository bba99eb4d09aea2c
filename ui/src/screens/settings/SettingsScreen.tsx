import type { JSX } from 'preact';
import { isRtl, t } from '../../i18n';
import { replaceQuery, useLocation } from '../../state/router';
import { Page } from '../../ui/Page';
import { tabAfterKey } from '../../ui/tabKeys';
import { selectedTab, settingsTabs } from './tabs';
import './settings.css';

/** The settings page: the tab strip, then the selected tab (the `tab` query value). */
export function SettingsScreen() {
  const { query } = useLocation();
  const selected = selectedTab(query.get('tab'));
  // The arrows, Home and End choose a tab and keep the keyboard on it; Tab leaves the strip.
  const onKeyDown = (event: JSX.TargetedKeyboardEvent<HTMLDivElement>) => {
    const index = settingsTabs.indexOf(selected);
    const next = tabAfterKey(event.key, index, settingsTabs.length, isRtl());
    if (next === null || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const tab = settingsTabs[next];
    replaceQuery({ tab: tab.key });
    document.getElementById(`settings-tab-${tab.key}`)?.focus();
  };
  return (
    <Page title={t('settings:title')}>
      <div class="settings-tabs" role="tablist" aria-label={t('settings:title')} onKeyDown={onKeyDown}>
        {settingsTabs.map((tab) => {
          const active = tab === selected;
          return (
            <button
              key={tab.key}
              type="button"
              role="tab"
              id={`settings-tab-${tab.key}`}
              aria-selected={active}
              tabIndex={active ? 0 : -1}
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
