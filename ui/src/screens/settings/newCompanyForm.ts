// The rules of the new-company form, apart from its dialog.
import { t } from '../../i18n';
import type { CompanySummary } from '../../records/companies';
import { suggestPrefix } from '../../records/suggestPrefix';

export interface NewCompanyForm {
  name: string;
  nameArabic: string;
  /** The prefix as typed; null until the user first edits it. */
  typedPrefix: string | null;
}

export interface NewCompanyErrors {
  name?: string;
  prefix?: string;
}

/** The prefix shown and used: the suggestion from the English name until the user types one. */
export function shownPrefix(form: NewCompanyForm): string {
  return form.typedPrefix ?? suggestPrefix(form.name);
}

/** What keeps the form from being sent, checked against the listed companies (prefix case ignored). */
export function newCompanyErrors(form: NewCompanyForm, companies: readonly CompanySummary[]): NewCompanyErrors {
  const errors: NewCompanyErrors = {};
  if (!form.name.trim() && !form.nameArabic.trim()) errors.name = t('common:messages.required');
  const prefix = shownPrefix(form).trim().toLowerCase();
  if (!prefix) errors.prefix = t('common:messages.required');
  else if (companies.some((company) => company.invoicePrefix.toLowerCase() === prefix))
    errors.prefix = t('settings:companies.prefixInUse');
  return errors;
}
