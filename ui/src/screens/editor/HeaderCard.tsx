// The document's header fields: customer, number, currency, dates, language
// and, for an invoice, the quotation it is based on.
import { t } from '../../i18n';
import type { InvoiceDraft } from '../../records/invoices';
import { CURRENCIES, DOCUMENT_LANGUAGES, todayDate, type DocumentLanguage } from '../../records/money';
import { SelectField, TextInput } from '../../ui/fields';
import type { CompanyLists } from './useCompanyLists';
import { CustomerPicker } from './CustomerPicker';
import { useQuotationSuggestions } from './useQuotationSuggestions';
import type { FieldErrors } from './draft';
import type { EditorKind } from './kinds';
import { useUniqueId } from '../../ui/useUniqueId';

interface Props {
  facts: EditorKind;
  draft: InvoiceDraft;
  edit(changes: Partial<InvoiceDraft>): void;
  numberText: string;
  onNumber(text: string): void;
  companyId: number;
  lists: CompanyLists;
  errors: FieldErrors;
  /** Payments were received in the document's currency, so it may not change. */
  currencyLocked: boolean;
}

export function HeaderCard({ facts, draft, edit, numberText, onNumber, companyId, lists, errors, currencyLocked }: Props) {
  const suggestionsId = useUniqueId();
  const quotationNumbers = useQuotationSuggestions(companyId, draft.quotationNumber, facts.kind === 'invoice');
  return (
    <section class="card">
      <div class="card-body grid grid-3 editor-header">
        <CustomerPicker
          customers={lists.customers}
          value={draft.customerId === null ? null : lists.customer}
          onChange={(customer) => {
            lists.setCustomer(customer);
            edit({ customerId: customer?.id ?? null });
          }}
          companyId={companyId}
          error={errors.customer}
        />
        <TextInput
          label={t(facts.texts.number)}
          hint={t(facts.texts.numberHint)}
          error={errors.number}
          dir="ltr"
          value={numberText}
          onInput={(event) => onNumber(event.currentTarget.value)}
        />
        <SelectField
          label={t('invoice:currency')}
          hint={currencyLocked ? t('invoice:currencyLocked') : undefined}
          disabled={currencyLocked}
          value={draft.currency}
          onChange={(currency) => edit({ currency })}
          options={CURRENCIES.map((currency) => ({ value: currency.code, label: t(currency.labelKey) }))}
        />
        <TextInput
          type="date"
          label={t(facts.texts.date)}
          value={draft.invoiceDate}
          // The date cannot be left empty: clearing it puts today back.
          onInput={(event) => edit({ invoiceDate: event.currentTarget.value || todayDate() })}
        />
        <TextInput
          type="date"
          label={t(facts.texts.dueDate)}
          min={draft.invoiceDate}
          value={draft.dueDate}
          onInput={(event) => edit({ dueDate: event.currentTarget.value })}
        />
        <SelectField
          label={t('invoice:language')}
          value={draft.language}
          onChange={(language) => edit({ language: language as DocumentLanguage })}
          options={DOCUMENT_LANGUAGES.map((language) => ({ value: language, label: t(`invoice:languages.${language}`) }))}
        />
        {facts.kind === 'invoice' && (
          <>
            <TextInput
              label={t('invoice:quotationNumber')}
              hint={t('invoice:quotationHint')}
              dir="ltr"
              placeholder="QT-00001"
              list={suggestionsId}
              value={draft.quotationNumber}
              onInput={(event) => edit({ quotationNumber: event.currentTarget.value })}
            />
            <datalist id={suggestionsId}>
              {quotationNumbers.map((number) => (
                <option key={number} value={number} />
              ))}
            </datalist>
          </>
        )}
      </div>
    </section>
  );
}
