import { t, type TranslationKey } from '../../i18n';
import { CURRENCIES, DOCUMENT_LANGUAGES, formatDocumentNumber } from '../../records/money';
import type { AppSettings } from '../../records/settings';
import { DecimalField, SelectField, TextArea, TextInput } from '../../ui/fields';
import { correctInvoiceDefaults, invoiceDefaultFields } from './invoiceDefaults';
import { SettingsCard } from './SettingsCard';
import { useWorkingCopy } from './useWorkingCopy';

/** A document number kept left to right inside a sentence of either direction. */
const isolated = (number: string) => `\u2066${number}\u2069`;

const currencyOptions = () => CURRENCIES.map((currency) => ({ value: currency.code, label: t(currency.labelKey) }));
const languageOptions = () =>
  DOCUMENT_LANGUAGES.map((code) => ({ value: code, label: t(`invoice:languages.${code}` as TranslationKey) }));

/** The active company's numbering and the defaults of its new invoices and proposals. */
export function InvoiceTab() {
  const { copy, set, text, saving, save } = useWorkingCopy(invoiceDefaultFields);
  const number = (name: 'invoiceNumberLength' | 'nextInvoiceNumber' | 'defaultTaxRate' | 'defaultDueDays' | 'nextProposalNumber' | 'defaultValidityDays') => ({
    value: copy[name],
    onChange: (value: number) => set(name, value),
  });

  return (
    <SettingsCard title={t('settings:invoice.title')} saving={saving} onSave={() => void save(correctInvoiceDefaults)}>
      <div class="grid grid-3">
        <TextInput
          label={t('settings:invoice.prefix')}
          hint={t('settings:invoice.example', {
            example: isolated(formatDocumentNumber(copy.invoicePrefix, copy.nextInvoiceNumber, copy.invoiceNumberLength)),
          })}
          dir="ltr"
          {...text('invoicePrefix')}
        />
        <DecimalField label={t('settings:invoice.numberLength')} {...number('invoiceNumberLength')} />
        <DecimalField label={t('settings:invoice.nextNumber')} {...number('nextInvoiceNumber')} />
        <SelectField
          label={t('settings:invoice.defaultCurrency')}
          options={currencyOptions()}
          value={copy.defaultCurrency}
          onChange={(value) => set('defaultCurrency', value)}
        />
        <SelectField
          label={t('settings:invoice.defaultInvoiceLanguage')}
          options={languageOptions()}
          value={copy.defaultInvoiceLanguage}
          onChange={(value) => set('defaultInvoiceLanguage', value as AppSettings['defaultInvoiceLanguage'])}
        />
        <DecimalField label={t('settings:invoice.defaultTaxRate')} {...number('defaultTaxRate')} />
        <DecimalField label={t('settings:invoice.defaultDueDays')} {...number('defaultDueDays')} />
        <TextArea label={t('settings:invoice.defaultNotes')} dir="ltr" fieldClass="span-2" {...text('defaultNotes')} />
        <TextArea label={t('settings:invoice.defaultNotesArabic')} arabic fieldClass="settings-notes-below" {...text('defaultNotesArabic')} />
        <h3 class="settings-section">{t('settings:invoice.proposalsTitle')}</h3>
        <TextInput
          label={t('settings:invoice.proposalPrefix')}
          hint={t('settings:invoice.proposalExample', {
            example: isolated(formatDocumentNumber(copy.proposalPrefix, copy.nextProposalNumber, copy.invoiceNumberLength)),
          })}
          dir="ltr"
          {...text('proposalPrefix')}
        />
        <DecimalField label={t('settings:invoice.nextProposalNumber')} {...number('nextProposalNumber')} />
        <DecimalField label={t('settings:invoice.defaultValidityDays')} {...number('defaultValidityDays')} />
      </div>
    </SettingsCard>
  );
}
