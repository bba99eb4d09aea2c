import { call } from '../platform/bridge';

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

export const listCompanies = () => call<CompanySummary[]>('listCompanies');
