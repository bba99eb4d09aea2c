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

export const loadSettings = () => call<AppSettings>('loadSettings');
