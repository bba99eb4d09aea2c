// The settings tabs in the order of the strip: the `tab` query value, the
// label and the content drawn when it is selected.
import type { ComponentChildren } from 'preact';
import { DesignEditor } from '../../documents/designEditor/DesignEditor';
import type { TranslationKey } from '../../i18n';
import { BackupTab } from '../../exchange/BackupTab';
import { CompaniesTab } from './CompaniesTab';
import { CompanyTab } from './CompanyTab';
import { InvoiceTab } from './InvoiceTab';
import { LanguageTab } from './LanguageTab';

export interface SettingsTab {
  key: string;
  label: TranslationKey;
  render(): ComponentChildren;
}

export const settingsTabs: readonly SettingsTab[] = [
  { key: 'companies', label: 'settings:tabs.companies', render: () => <CompaniesTab /> },
  { key: 'company', label: 'settings:tabs.company', render: () => <CompanyTab /> },
  { key: 'invoice', label: 'settings:tabs.invoice', render: () => <InvoiceTab /> },
  { key: 'design', label: 'settings:tabs.design', render: () => <DesignEditor /> },
  { key: 'language', label: 'settings:tabs.language', render: () => <LanguageTab /> },
  { key: 'backup', label: 'settings:tabs.backup', render: () => <BackupTab /> },
];

/** The tab shown when the query names none of the above. */
export const defaultTabKey = 'company';

/** The tab for a `tab` query value; an unknown or missing value gives the company profile. */
export function selectedTab(key: string | null): SettingsTab {
  return settingsTabs.find((tab) => tab.key === key) ?? settingsTabs.find((tab) => tab.key === defaultTabKey)!;
}
