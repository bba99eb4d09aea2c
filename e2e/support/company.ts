// Fresh companies with customers and documents made through the operations,
// so each end-to-end case starts from data of its own in one served app.
import type { Page } from 'playwright-core';
import { op } from './app';

/** A calendar date `days` from today, "YYYY-MM-DD" in local time, as the app reckons it. */
export function dayFromToday(days: number): string {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export interface Line {
  description: string;
  descriptionArabic?: string;
  quantity: number;
  unitPrice: number;
}

export interface DocumentOptions {
  customerId: number;
  date?: string;
  /** The due date of an invoice, the valid-until date of a proposal; empty for none. */
  until?: string;
  currency?: string;
  language?: 'en' | 'ar' | 'bilingual';
  items?: Line[];
  discount?: number;
  taxRate?: number;
  notes?: string;
  notesArabic?: string;
  quotationNumber?: string;
}

function draft(options: DocumentOptions) {
  const items = options.items ?? [{ description: 'Office chairs', descriptionArabic: 'كراسي مكتب', quantity: 2, unitPrice: 50 }];
  return {
    quotationNumber: options.quotationNumber ?? '',
    invoiceDate: options.date ?? dayFromToday(0),
    dueDate: options.until ?? '',
    customerId: options.customerId,
    currency: options.currency ?? 'USD',
    language: options.language ?? 'en',
    items: items.map((item, index) => ({ key: `k${index}`, productId: null, descriptionArabic: '', ...item })),
    discount: options.discount ?? 0,
    taxRate: options.taxRate ?? 0,
    notes: options.notes ?? '',
    notesArabic: options.notesArabic ?? '',
  };
}

let companiesMade = 0;

export interface TestCompany {
  id: number;
  /** Its invoice number prefix, unique in the app. */
  prefix: string;
}

/** A company of the test's own, made active; the page must be reloaded to show it. */
export async function activeCompany(page: Page, name: string, nameArabic = '', settings: Record<string, unknown> = {}): Promise<TestCompany> {
  const base = await op<Record<string, unknown>>(page, 'loadSettings');
  const known = [
    'invoiceNumberLength',
    'defaultCurrency',
    'defaultInvoiceLanguage',
    'defaultTaxRate',
    'defaultDueDays',
    'invoiceDesign',
    'proposalPrefix',
    'defaultValidityDays',
  ];
  const defaults = Object.fromEntries(known.map((field) => [field, settings[field] ?? base[field]]));
  const prefix = `C${++companiesMade}-`;
  const id = await op<number>(page, 'createCompany', { name, nameArabic, prefix, settings: defaults });
  await op(page, 'saveSetting', { field: 'activeCompanyId', value: id });
  return { id, prefix };
}

export function addCustomer(page: Page, companyId: number, name: string, nameArabic = ''): Promise<number> {
  const customer = { name, nameArabic, email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' };
  return op<number>(page, 'createCustomer', { companyId, customer });
}

export function addInvoice(page: Page, companyId: number, options: DocumentOptions & { status?: string }): Promise<number> {
  return op<number>(page, 'createInvoice', { companyId, status: options.status ?? 'draft', draft: draft(options) });
}

export function addProposal(page: Page, companyId: number, options: DocumentOptions): Promise<number> {
  return op<number>(page, 'createProposal', { companyId, draft: draft(options) });
}

/** Goes to `path` in a freshly loaded app, so the active company and its lists are read anew. */
export async function openFresh(page: Page, origin: string, path: string): Promise<void> {
  await page.goto(`${origin}/#${path}`);
  await page.reload();
  await page.getByTestId('frame').waitFor();
}
