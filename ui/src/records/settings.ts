import { call } from '../platform/bridge';
import type { InvoiceDesign } from './design';

export type { InvoiceDesign };

/** The 3 global settings and the 24 fields of the active company's profile. */
export interface AppSettings {
  language: 'en' | 'ar';
  theme: 'light' | 'dark';
  activeCompanyId: number;
  companyName: string;
  companyNameArabic: string;
  tagline: string;
  taglineArabic: string;
  website: string;
  address: string;
  addressArabic: string;
  phone: string;
  email: string;
  taxNumber: string;
  logo: string;
  invoicePrefix: string;
  invoiceNumberLength: number;
  nextInvoiceNumber: number;
  defaultCurrency: string;
  defaultInvoiceLanguage: 'en' | 'ar' | 'bilingual';
  defaultTaxRate: number;
  defaultDueDays: number;
  defaultNotes: string;
  defaultNotesArabic: string;
  invoiceDesign: InvoiceDesign;
  proposalPrefix: string;
  nextProposalNumber: number;
  defaultValidityDays: number;
}

/** The three fields kept in the `settings` table rather than in a company's row. */
export type GlobalField = 'language' | 'theme' | 'activeCompanyId';
export type GlobalSettings = Pick<AppSettings, GlobalField>;

/** AppSettings from the defaults and the stored settings. */
export const loadSettings = () => call<AppSettings>('loadSettings');

/** Stores one global setting; a company field is refused (it lives in the company's row). */
export const saveSetting = <F extends GlobalField>(field: F, value: AppSettings[F]) =>
  call<null>('saveSetting', { field, value });

/** Stores the global fields among `fields`, in their order, all or nothing; company fields are skipped. */
export const saveGlobalSettings = (fields: Partial<AppSettings>) => call<null>('saveGlobalSettings', { fields });
