import { t, type TranslationKey } from '../i18n';
import { errorText } from '../platform/errorText';
import type { CompanySummary } from '../records/companies';
import { companyLabel } from '../records/companyLabel';
import { changeLanguage, switchCompany, useSettings } from '../state/settings';
import { DropdownSelect } from '../ui/DropdownSelect';
import { Icon, type IconName } from '../ui/Icon';
import { useUniqueId } from '../ui/useUniqueId';
import { toast } from '../ui/toasts';
import logo from '../../assets/logo.svg';
import badge from '../../assets/powered-by-zephrane.png';
import { isWithin, mayLeave, navigate, useLocation } from '../state/router';

const entries: ReadonlyArray<{ target: string; label: TranslationKey; icon: IconName }> = [
  { target: '/', label: 'common:navigation.dashboard', icon: 'dashboard' },
  { target: '/invoices', label: 'common:navigation.invoices', icon: 'invoice' },
  { target: '/proposals', label: 'common:navigation.proposals', icon: 'proposal' },
  { target: '/customers', label: 'common:navigation.customers', icon: 'customers' },
  { target: '/products', label: 'common:navigation.products', icon: 'products' },
  { target: '/reports', label: 'common:navigation.reports', icon: 'reports' },
  { target: '/settings', label: 'common:navigation.settings', icon: 'settings' },
  { target: '/about', label: 'common:navigation.about', icon: 'info' },
];

function CompanySwitcher() {
  const { settings, companies } = useSettings();
  const labelId = useUniqueId();
  const active = companies.find((company) => company.id === settings.activeCompanyId);
  const choose = async (company: CompanySummary) => {
    // Switching draws every screen anew: a held screen (unsaved changes) may refuse.
    if (!(await mayLeave())) return;
    try {
      await switchCompany(company.id);
      navigate('/');
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };
  return (
    <div class="company-switcher">
      <div class="company-switcher-head">
        <span id={labelId}>{t('settings:companies.activeCompany')}</span>
        <a href="#/settings?tab=companies" title={t('settings:companies.manage')} aria-label={t('settings:companies.manage')}>
          <Icon name="settings" size={14} />
        </a>
      </div>
      <DropdownSelect
        class="company-switcher-select"
        entries={companies}
        value={settings.activeCompanyId}
        entryKey={(company) => company.id}
        label={(company) => companyLabel(company, settings.language)}
        onChoose={(company) => void choose(company)}
        labelledBy={labelId}
        leading={active?.logo ? <img class="company-logo" src={active.logo} alt="" /> : <span class="company-dot" aria-hidden="true" />}
      />
    </div>
  );
}

export function Sidebar() {
  const { path } = useLocation();
  const { settings } = useSettings();
  const setLanguage = (code: 'en' | 'ar') =>
    changeLanguage(code).catch((failure: unknown) => {
      toast.error(errorText(failure));
    });
  return (
    <aside class="sidebar no-print">
      <div class="brand">
        <img src={logo} alt="" width={32} height={32} />
        <span class="brand-name">{t('common:appName')}</span>
      </div>
      <CompanySwitcher />
      <nav class="nav" aria-label={t('common:navigation.label')}>
        {entries.map((entry) => {
          const active = isWithin(entry.target, path);
          return (
            <a key={entry.target} href={`#${entry.target}`} class={active ? 'active' : undefined} aria-current={active ? 'page' : undefined}>
              <Icon name={entry.icon} />
              <span>{t(entry.label)}</span>
            </a>
          );
        })}
      </nav>
      <div class="sidebar-foot">
        <div class="language-switch">
          <button type="button" lang="en" aria-pressed={settings.language === 'en'} class={settings.language === 'en' ? 'active' : undefined} onClick={() => setLanguage('en')}>
            EN
          </button>
          <button type="button" lang="ar" aria-pressed={settings.language === 'ar'} class={settings.language === 'ar' ? 'active' : undefined} onClick={() => setLanguage('ar')}>
            عربي
          </button>
        </div>
        <a class="maker-badge" href="#/about" title="Powered by ZEPHRANE">
          <span>{t('common:poweredBy')}</span>
          <span class="maker-badge-box">
            <img src={badge} alt="ZEPHRANE" />
          </span>
        </a>
      </div>
    </aside>
  );
}
