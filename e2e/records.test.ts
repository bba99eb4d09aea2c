// The interface's typed operation wrappers against the real core, over the
// browser host's bridge: each reaches its operation with the arguments the
// core expects and gets back the record shape its type promises.
import { describe, expect, test } from 'vitest';
import * as companies from '../ui/src/records/companies';
import * as customers from '../ui/src/records/customers';
import * as products from '../ui/src/records/products';
import * as settings from '../ui/src/records/settings';
import { useServedBridge } from './support/app';

useServedBridge();

describe('record wrappers', () => {
  test('settings and companies', async () => {
    const loaded = await settings.loadSettings();
    expect(loaded.invoicePrefix).toBe('INV-');
    await settings.saveSetting('theme', 'dark');
    await settings.saveGlobalSettings({ language: 'ar', companyName: 'skipped' });
    await companies.updateCompany(1, { companyName: ' Acme ', defaultCurrency: 'USD', phone: undefined });
    const profile = await companies.getCompanyProfile(1);
    expect(profile?.companyName).toBe(' Acme ');
    expect(profile?.defaultCurrency).toBe('USD');
    expect(await companies.getCompanyProfile(99)).toBeNull();

    const id = await companies.createCompany('Beta', 'بيتا', 'BT-', { ...loaded, ...profile! });
    await expect(companies.ensurePrefixFree(' bt- ')).rejects.toThrowError(/^prefixInUse$/);
    await companies.ensurePrefixFree('BT-', id);
    await expect(companies.updateCompany(1, { invoicePrefix: 'bt-' })).rejects.toThrowError(/^prefixInUse$/);
    const active = await companies.resolveActiveCompany(77);
    expect(active.activeCompanyId).toBe(1);
    expect(active.companies.map((c) => c.name)).toEqual([' Acme ', 'Beta']);
    expect(await companies.deleteCompany(id)).toBe(true);
    expect((await companies.listCompanies()).length).toBe(1);

    const reloaded = await settings.loadSettings();
    expect([reloaded.theme, reloaded.language]).toEqual(['dark', 'ar']);
  });

  test('customers and products', async () => {
    const fields = {
      name: ' Zeta ', nameArabic: '', email: 'z@z.iq', phone: '', address: '', addressArabic: '', taxNumber: 'TX-9', notes: '',
    };
    const id = await customers.createCustomer(1, fields);
    await customers.createCustomer(1, { ...fields, name: 'alpha', taxNumber: '' });
    const stored = await customers.getCustomer(id);
    expect(stored?.name).toBe('Zeta');
    await customers.updateCustomer(id, { ...stored!, notes: 'vip' });
    expect((await customers.listCustomers(1)).map((c) => [c.name, c.invoiceCount])).toEqual([['alpha', 0], ['Zeta', 0]]);
    const page = await customers.queryCustomers(1, { search: 'tx-9', page: 5, pageSize: 10 });
    expect(page).toMatchObject({ total: 1, totalAll: 2, page: 1, pageCount: 1 });
    expect(page.rows[0].notes).toBe('vip');
    expect(await customers.deleteCustomer(id)).toBe(true);

    const productId = await products.createProduct(1, { name: 'Pen', nameArabic: 'قلم', description: 'blue', unit: 'piece', unitPrice: 12.345 });
    await products.updateProduct(productId, { name: 'Pen', nameArabic: 'قلم', description: 'Blue ink', unit: 'box', unitPrice: 12.345 });
    const found = await products.queryProducts(1, { search: 'INK', page: 1, pageSize: 25 });
    expect(found.rows.map((p) => [p.name, p.unit, p.unitPrice])).toEqual([['Pen', 'box', 12.345]]);
    expect((await products.listProducts(1)).length).toBe(1);
    await products.deleteProduct(productId);
    expect(await products.listProducts(1)).toEqual([]);
  });
});
