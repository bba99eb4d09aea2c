import { t } from '../i18n';
import type { CompanySummary } from './companies';
import { displayName } from './displayName';

/** A company's name in the interface language, or "Company 7" when it has none. */
export function companyLabel(company: Pick<CompanySummary, 'id' | 'name' | 'nameArabic'>, language: string): string {
  return displayName(company, language) || t('settings:companies.unnamed', { id: company.id });
}
