// The document's customer: searched by the customers screen's rule, with a
// button beside it that adds a customer and chooses it.
import { useState } from 'preact/hooks';
import { currentLanguage, t } from '../../i18n';
import type { Customer } from '../../records/customers';
import { displayName } from '../../records/displayName';
import { Button } from '../../ui/Button';
import { Field } from '../../ui/fields';
import { SearchPicker } from '../../ui/SearchPicker';
import { CustomerDialog } from '../customers/CustomerDialog';

interface Props {
  customers: readonly Customer[];
  value: number | null;
  onChange(customerId: number | null): void;
  /** The company a customer added here joins. */
  companyId: number;
  /** Reads the customers again, so the one just added is among them. */
  reload(): Promise<void>;
  error?: string;
}

export function CustomerPicker({ customers, value, onChange, companyId, reload, error }: Props) {
  const [adding, setAdding] = useState(false);
  const language = currentLanguage();

  const added = async (customerId: number) => {
    setAdding(false);
    await reload();
    onChange(customerId);
  };

  return (
    <Field label={t('invoice:customer')} error={error} group>
      <div class="picker-with-action">
        <SearchPicker
          entries={customers}
          value={value}
          entryKey={(customer) => customer.id}
          label={(customer) => displayName(customer, language)}
          searchTexts={(customer) => [customer.name, customer.nameArabic, customer.email, customer.phone, customer.taxNumber]}
          onChoose={(customer) => onChange(customer?.id ?? null)}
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
