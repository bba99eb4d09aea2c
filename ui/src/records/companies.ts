import { call } from '../platform/bridge';
import type { AppSettings, GlobalField } from './settings';

/** One row of the company list. */
export interface CompanySummary {
  id: number;
  name: string;
  nameArabic: string;
  logo: string;
  invoicePrefix: string;
  invoiceCount: number;
  customerCount: number;
  productCount: number;
}

/** The 24 fields of a company: letterhead, numbering, document defaults and design. */
export type CompanyProfile = Omit<AppSettings, GlobalField>;

/** The company list, the company actually active and its profile (null when there is no company). */
export interface ActiveCompany {
  companies: CompanySummary[];
  activeCompanyId: number;
  profile: CompanyProfile | null;
}

/** The companies by id, each with its invoice, customer and product counts. */
export const listCompanies = () => call<CompanySummary[]>('listCompanies');

/** The company's profile, or null when no company has that id. */
export const getCompanyProfile = (companyId: number) =>
  call<CompanyProfile | null>('getCompanyProfile', { companyId });

/** Rejects with "prefixInUse" when a company other than `excludeId` uses the prefix (trimmed, ASCII case ignored). */
export const ensurePrefixFree = (prefix: string, excludeId?: number) =>
  call<null>('ensurePrefixFree', excludeId === undefined ? { prefix } : { prefix, excludeId });

/**
 * Writes the given fields as typed into the company's row; fields left undefined are not written.
 * Rejects with "prefixInUse" when the new invoice prefix is taken.
 */
export const updateCompany = (companyId: number, fields: Partial<CompanyProfile>) =>
  call<null>('updateCompany', { companyId, fields });

/**
 * Creates a company named as given (trimmed) that copies the document defaults and design of
 * `settings` (the active company's); resolves to its id, or rejects with "prefixInUse".
 */
export const createCompany = (name: string, nameArabic: string, prefix: string, settings: AppSettings) =>
  call<number>('createCompany', { name, nameArabic, prefix, settings });

/** Deletes a company with no invoices, customers or products; false when refused. */
export const deleteCompany = (companyId: number) => call<boolean>('deleteCompany', { companyId });

/** The requested company when it exists, else the first one. */
export const resolveActiveCompany = (companyId: number) => call<ActiveCompany>('resolveActiveCompany', { companyId });
