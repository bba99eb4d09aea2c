// The settings store's operations in the running application: the core's
// settings and company operations, and the theme switch of the document.
import { applyTheme, type Theme } from '../records/applyTheme';
import { listCompanies, resolveActiveCompany, updateCompany } from '../records/companies';
import { DEFAULT_DESIGN } from '../records/design';
import { loadSettings, saveGlobalSettings, saveSetting, type AppSettings, type GlobalField } from '../records/settings';
import type { SettingsBackend } from './settings';

const globalFields: ReadonlySet<string> = new Set<GlobalField>(['language', 'theme', 'activeCompanyId']);

/** AppSettings before anything is read: every field at its default. */
export function defaultSettings(): AppSettings {
  return {
    language: 'en',
    theme: 'light',
    activeCompanyId: 1,
    companyName: '',
    companyNameArabic: '',
    tagline: '',
    taglineArabic: '',
    website: '',
    address: '',
    addressArabic: '',
    phone: '',
    email: '',
    taxNumber: '',
    logo: '',
    invoicePrefix: 'INV-',
    invoiceNumberLength: 5,
    nextInvoiceNumber: 1,
    defaultCurrency: 'IQD',
    defaultInvoiceLanguage: 'en',
    defaultTaxRate: 0,
    defaultDueDays: 30,
    defaultNotes: '',
    defaultNotesArabic: '',
    invoiceDesign: { ...DEFAULT_DESIGN },
    proposalPrefix: 'QT-',
    nextProposalNumber: 1,
    defaultValidityDays: 30,
  };
}

export const coreSettingsBackend: SettingsBackend = {
  defaults: defaultSettings,
  loadSettings,
  resolveActiveCompany,
  saveSetting: async (field, value) => {
    await saveSetting(field, value);
  },
  saveGlobalSettings: async (fields) => {
    await saveGlobalSettings(fields);
  },
  updateCompany: async (companyId, fields) => {
    await updateCompany(companyId, fields);
  },
  listCompanies,
  isCompanyField: (field) => !globalFields.has(field),
  applyTheme: (theme) => applyTheme(theme as Theme),
};
