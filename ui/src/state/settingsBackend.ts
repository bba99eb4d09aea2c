// TEMPORARY scaffold until the typed record wrappers land.
import { call } from '../platform/bridge';
import { applyTheme, type Theme } from '../records/applyTheme';
import type { AppSettings } from '../records/settings';
import type { CompanySummary } from '../records/companies';
import type { ResolvedCompany, SettingsBackend } from './settings';

const globalFields = new Set(['language', 'theme', 'activeCompanyId']);

export const coreSettingsBackend: SettingsBackend = {
  defaults: () => ({ language: 'en', theme: 'light', activeCompanyId: 1 }) as AppSettings,
  loadSettings: () => call<AppSettings>('loadSettings'),
  resolveActiveCompany: (companyId) => call<ResolvedCompany>('resolveActiveCompany', { companyId }),
  saveSetting: (field, value) => call('saveSetting', { field, value }),
  saveGlobalSettings: (fields) => call('saveGlobalSettings', { fields }),
  updateCompany: (companyId, fields) => call('updateCompany', { companyId, fields }),
  listCompanies: () => call<CompanySummary[]>('listCompanies'),
  isCompanyField: (field) => !globalFields.has(field),
  applyTheme: (theme) => applyTheme(theme as Theme),
};
