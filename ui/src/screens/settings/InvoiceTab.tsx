import { t, type TranslationKey } from '../../i18n';
import { CURRENCIES, DOCUMENT_LANGUAGES, formatDocumentNumber } from '../../records/money';
import type { AppSettings } from '../../records/settings';
import { DecimalField, SelectField, TextArea, TextInput } from '../../ui/fields';
import { correctInvoiceDefaults, invoiceDefaultFields } from './invoiceDefaults';
import { SettingsCard } from './SettingsCard';
import { useWorkingCopy } from './useWorkingCopy';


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

  // Proposals have no number length of their own; they share the invoices'.
  const example = (prefix: string, next: number) =>
    // Isolated, so the number reads left to right inside a sentence of either direction.
    `\u2066${formatDocumentNumber(prefix, next, copy.invoiceNumberLength)}\u2069`;

  return (
    <SettingsCard title={t('settings:invoice.title')} saving={saving} onSave={() => void save(correctInvoiceDefaults)}>
      <div class="grid grid-3">
        <TextInput
          label={t('settings:invoice.prefix')}
          hint={t('settings:invoice.example', { example: example(copy.invoicePrefix, copy.nextInvoiceNumber) })}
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
          hint={t('settings:invoice.proposalExample', { example: example(copy.proposalPrefix, copy.nextProposalNumber) })}
          dir="ltr"
          {...text('proposalPrefix')}
        />
        <DecimalField label={t('settings:invoice.nextProposalNumber')} {...number('nextProposalNumber')} />
        <DecimalField label={t('settings:invoice.defaultValidityDays')} {...number('defaultValidityDays')} />
      </div>
    </SettingsCard>
  );
}
