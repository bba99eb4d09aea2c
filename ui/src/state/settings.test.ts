// @vitest-environment jsdom
import { beforeEach, describe, expect, test } from 'vitest';
import type { AppSettings } from '../records/settings';
import type { CompanySummary } from '../records/companies';
import { load, refreshCompanies, setSettingsBackend, store, switchCompany, update, type SettingsBackend } from './settings';

const globalFields = new Set(['language', 'theme', 'activeCompanyId']);

function company(id: number, name: string): CompanySummary {
  return { id, name, nameArabic: '', logo: '', invoicePrefix: `C${id}-`, invoiceCount: 0, customerCount: 0, productCount: 0 };
}

/** A core in memory that records every write. */
function fakeCore(stored: Partial<AppSettings>, companies: CompanySummary[], failing = new Set<string>()) {
  const writes: string[] = [];
  const profiles = new Map(companies.map((c) => [c.id, { companyName: c.name, invoicePrefix: c.invoicePrefix, defaultTaxRate: 0 }]));
  const fail = (op: string) => {
    if (failing.has(op)) throw new Error(`${op} failed`);
  };
  const backend: SettingsBackend = {
    defaults: () => ({ language: 'en', theme: 'light', activeCompanyId: 1 }) as AppSettings,
    loadSettings: async () => ({ language: 'en', theme: 'light', activeCompanyId: 1, ...stored }) as AppSettings,
    resolveActiveCompany: async (id) => {
      const chosen = companies.find((c) => c.id === id) ?? companies[0];
      return {
        companies: companies.map((c) => ({ ...c })),
        activeCompanyId: chosen?.id ?? id,
        profile: chosen ? { ...profiles.get(chosen.id)! } : null,
      } as never;
    },
    saveSetting: async (field, value) => {
      fail('saveSetting');
      writes.push(`setting ${field}=${value}`);
      (stored as Record<string, unknown>)[field] = value;
    },
    saveGlobalSettings: async (fields) => {
      fail('saveGlobalSettings');
      writes.push(`globals ${Object.keys(fields).join(',')}`);
    },
    updateCompany: async (id, fields) => {
      fail('updateCompany');
      writes.push(`company ${id} ${Object.keys(fields).join(',')}`);
      const summary = companies.find((c) => c.id === id)!;
      if (fields.companyName !== undefined) summary.name = fields.companyName;
    },
    listCompanies: async () => {
      writes.push('list');
      return companies.map((c) => ({ ...c }));
    },
    isCompanyField: (field) => !globalFields.has(field),
    applyTheme: (theme) => document.documentElement.setAttribute('data-theme', theme),
  };
  setSettingsBackend(backend);
  return { writes };
}

beforeEach(() => {
  document.documentElement.removeAttribute('data-theme');
});

describe('settings store', () => {
  test('load corrects an active company that no longer exists and applies language and theme', async () => {
    const { writes } = fakeCore({ activeCompanyId: 9, language: 'ar', theme: 'dark' }, [company(2, 'Acme'), company(5, 'Blue')]);
    await load();
    const state = store.get();
    expect(state.loaded).toBe(true);
    expect(state.settings.activeCompanyId).toBe(2);
    expect(state.settings.companyName).toBe('Acme');
    expect(writes).toEqual(['setting activeCompanyId=2']);
    expect(document.documentElement.dir).toBe('rtl');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  });

  test('load takes a reading of the settings already asked for, and reads them itself only without one', async () => {
    fakeCore({ language: 'en' }, [company(1, 'Acme')]);
    await load(Promise.resolve({ language: 'ar', theme: 'light', activeCompanyId: 1 } as AppSettings));
    expect(store.get().settings.language).toBe('ar');
    await load();
    expect(store.get().settings.language).toBe('en');
  });

  test('renaming the active company refreshes the list; changing only the tax rate does not', async () => {
    const { writes } = fakeCore({}, [company(1, 'Acme')]);
    await load();
    writes.length = 0;
    await update({ defaultTaxRate: 5 });
    expect(writes).toEqual(['company 1 defaultTaxRate']);
    await update({ companyName: 'Acme Ltd', theme: 'dark' });
    expect(writes).toEqual(['company 1 defaultTaxRate', 'company 1 companyName', 'globals theme', 'list']);
    expect(store.get().companies[0].name).toBe('Acme Ltd');
    expect(store.get().settings.defaultTaxRate).toBe(5);
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  });

  test('a failed write leaves the store as it was', async () => {
    fakeCore({}, [company(1, 'Acme')], new Set(['updateCompany']));
    await load();
    const before = store.get();
    await expect(update({ companyName: 'Other', language: 'ar' })).rejects.toThrow('updateCompany failed');
    expect(store.get()).toBe(before);
    expect(document.documentElement.lang).toBe('en');
  });

  test('update with no given values writes nothing', async () => {
    const { writes } = fakeCore({}, [company(1, 'Acme')]);
    await load();
    writes.length = 0;
    await update({ companyName: undefined });
    expect(writes).toEqual([]);
  });

  test('switching company stores the id and replaces the profile; refreshing writes nothing', async () => {
    const { writes } = fakeCore({ language: 'ar' }, [company(1, 'Acme'), company(4, 'Blue')]);
    await load();
    await switchCompany(4);
    expect(store.get().settings).toMatchObject({ activeCompanyId: 4, companyName: 'Blue', language: 'ar' });
    expect(writes).toEqual(['setting activeCompanyId=4']);
    await refreshCompanies();
    expect(writes).toEqual(['setting activeCompanyId=4']);
  });
});
