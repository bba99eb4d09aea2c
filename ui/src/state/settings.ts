// The settings store: the one long-lived holder of state in the interface.
// It keeps the global settings joined with the active company's profile and
// the company list; screens read it through `useSettings` and are redrawn
// when it changes.
import { applyLanguage } from '../i18n';
import type { AppSettings } from '../records/settings';
import type { ActiveCompany, CompanySummary } from '../records/companies';
import { observable, useObservable } from './observable';

export interface SettingsState {
  settings: AppSettings;
  companies: CompanySummary[];
  loaded: boolean;
}

export type ResolvedCompany = ActiveCompany;

/** The core operations the store runs; replaced in tests. */
export interface SettingsBackend {
  defaults(): AppSettings;
  loadSettings(): Promise<AppSettings>;
  resolveActiveCompany(companyId: number): Promise<ResolvedCompany>;
  saveSetting(field: 'activeCompanyId', value: number): Promise<void>;
  saveGlobalSettings(fields: Partial<AppSettings>): Promise<void>;
  updateCompany(companyId: number, fields: Partial<AppSettings>): Promise<void>;
  listCompanies(): Promise<CompanySummary[]>;
  isCompanyField(field: string): boolean;
  applyTheme(theme: string): void;
}

let backend: SettingsBackend | undefined;

export function setSettingsBackend(next: SettingsBackend): void {
  backend = next;
  store.set({ settings: next.defaults(), companies: [], loaded: false });
}

function core(): SettingsBackend {
  if (!backend) throw new Error('The settings store has no backend');
  return backend;
}

export const store = observable<SettingsState>({
  settings: {} as AppSettings,
  companies: [],
  loaded: false,
});

export function useSettings(): SettingsState {
  return useObservable(store);
}

export function getSettings(): AppSettings {
  return store.get().settings;
}

/** The active company's id, for data operations outside any screen. */
export function activeCompanyId(): number {
  return store.get().settings.activeCompanyId;
}

function overlay(resolved: ResolvedCompany): void {
  const { settings } = store.get();
  store.set({
    ...store.get(),
    settings: { ...settings, ...(resolved.profile ?? {}), activeCompanyId: resolved.activeCompanyId },
    companies: resolved.companies,
  });
}

/**
 * Reads the settings and the active company, corrects a stored active id
 * that names no company, applies language and theme, and marks the store
 * loaded. Fails with the first failing operation's text. `read`, when given,
 * is a reading of the settings already asked for, taken instead of asking again.
 */
export async function load(read?: Promise<AppSettings>): Promise<void> {
  const api = core();
  const loaded = await (read ?? api.loadSettings());
  const resolved = await api.resolveActiveCompany(loaded.activeCompanyId);
  if (resolved.activeCompanyId !== loaded.activeCompanyId) await api.saveSetting('activeCompanyId', resolved.activeCompanyId);
  applyLanguage(loaded.language);
  api.applyTheme(loaded.theme);
  store.set({
    settings: { ...loaded, ...(resolved.profile ?? {}), activeCompanyId: resolved.activeCompanyId },
    companies: resolved.companies,
    loaded: true,
  });
}

const listedFields: ReadonlyArray<keyof AppSettings> = ['companyName', 'companyNameArabic', 'logo', 'invoicePrefix'];

/**
 * Writes the given fields (company fields to the active company, the rest
 * to the global settings), then overlays them in memory. A failed write
 * leaves the store as it was.
 */
export async function update(fields: Partial<AppSettings>): Promise<void> {
  const api = core();
  const given = Object.entries(fields).filter(([, value]) => value !== undefined) as Array<[keyof AppSettings, unknown]>;
  const companyFields = Object.fromEntries(given.filter(([name]) => api.isCompanyField(name))) as Partial<AppSettings>;
  const globalFields = Object.fromEntries(given.filter(([name]) => !api.isCompanyField(name))) as Partial<AppSettings>;
  if (Object.keys(companyFields).length > 0) await api.updateCompany(activeCompanyId(), companyFields);
  if (Object.keys(globalFields).length > 0) await api.saveGlobalSettings(globalFields);

  const current = store.get();
  store.set({ ...current, settings: { ...current.settings, ...Object.fromEntries(given) } });
  if (fields.language) applyLanguage(fields.language);
  if (fields.theme !== undefined) api.applyTheme(fields.theme);
  if (listedFields.some((name) => fields[name] !== undefined)) {
    store.set({ ...store.get(), companies: await api.listCompanies() });
  }
}

/** Makes another company active; language and theme stay as they are. */
export async function switchCompany(companyId: number): Promise<void> {
  const api = core();
  const resolved = await api.resolveActiveCompany(companyId);
  await api.saveSetting('activeCompanyId', resolved.activeCompanyId);
  overlay(resolved);
}

/** Re-reads the company list and the active profile after a change made elsewhere; writes nothing. */
export async function refreshCompanies(): Promise<void> {
  overlay(await core().resolveActiveCompany(activeCompanyId()));
}

/** Changes the interface language: stored first, then applied everywhere. */
export function changeLanguage(code: 'en' | 'ar'): Promise<void> {
  return update({ language: code });
}
