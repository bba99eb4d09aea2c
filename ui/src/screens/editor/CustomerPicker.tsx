// The document's customer: searched through the company's customers by the
// customers screen's rule, with a button beside it that adds a customer and
// chooses it.
import { useState } from 'preact/hooks';
import { currentLanguage, t } from '../../i18n';
import { getCustomer, type Customer } from '../../records/customers';
import { displayName } from '../../records/displayName';
import { Button } from '../../ui/Button';
import { Field } from '../../ui/fields';
import { SearchPicker } from '../../ui/SearchPicker';
import { errorText } from '../../platform/errorText';
import { toast } from '../../ui/toasts';
import { CustomerDialog } from '../customers/CustomerDialog';
import type { PickerPages } from './usePickerPages';

interface Props {
  customers: PickerPages<Customer>;
  /** The chosen customer, or null for none. */
  value: Customer | null;
  onChange(customer: Customer | null): void;
  /** The company a customer added here joins. */
  companyId: number;
  error?: string;
}

export function CustomerPicker({ customers, value, onChange, companyId, error }: Props) {
  const [adding, setAdding] = useState(false);
  const language = currentLanguage();

  const added = async (customerId: number) => {
    setAdding(false);
    customers.reload();
    try {
      onChange(await getCustomer(customerId));
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  return (
    <Field label={t('invoice:customer')} error={error} group>
      <div class="picker-with-action">
        <SearchPicker
          entries={customers.entries}
          value={value?.id ?? null}
          chosen={value}
          onQuery={customers.search}
          onEnd={customers.more}
          searching={customers.searching}
          entryKey={(customer) => customer.id}
          label={(customer) => displayName(customer, language)}
          searchTexts={(customer) => [customer.name, customer.nameArabic, customer.email, customer.phone, customer.taxNumber]}
          onChoose={onChange}
          placeholder={t('invoice:selectCustomer')}
          ariaLabel={t('invoice:customer')}
          clearable
          noResults={t('common:messages.noResults')}
          invalid={!!error}
        />
        <Button icon="plus" title={t('invoice:newCustomer')} aria-label={t('invoice:newCustomer')} onClick={() => setAdding(true)} />
      </div>
      {adding && <CustomerDialog companyId={companyId} onClose={() => setAdding(false)} onSaved={(id) => void added(id)} />}
    </Field>
  );
}
