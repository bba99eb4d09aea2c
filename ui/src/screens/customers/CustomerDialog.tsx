import { t } from '../../i18n';
import { createCustomer, updateCustomer, type Customer, type CustomerFields } from '../../records/customers';
import { TextArea, TextInput } from '../../ui/fields';
import { RecordDialog } from '../RecordDialog';
import { useRecordForm } from '../useRecordForm';

const blank: CustomerFields = {
  name: '',
  nameArabic: '',
  email: '',
  phone: '',
  address: '',
  addressArabic: '',
  taxNumber: '',
  notes: '',
};

interface Props {
  /** The customer to edit; absent to add one. */
  customer?: Customer | null;
  /** The company a new customer joins; the active company when absent. */
  companyId?: number;
  onClose(): void;
  /** Receives the saved customer's id (the new id when adding). */
  onSaved(customerId: number): void;
}

/** The add / edit form of a customer. */
export function CustomerDialog({ customer, companyId, onClose, onSaved }: Props) {
  const { text, nameError, saving, submit } = useRecordForm<CustomerFields>({
    initial: () => {
      const start = { ...blank };
      if (customer) for (const name of Object.keys(blank) as Array<keyof CustomerFields>) start[name] = customer[name] ?? '';
      return start;
    },
    id: customer?.id,
    companyId,
    create: createCustomer,
    update: updateCustomer,
    onSaved,
  });

  return (
    <RecordDialog
      title={t(customer ? 'customer:edit' : 'customer:add')}
      formId="customer-form"
      size="lg"
      saving={saving}
      onSubmit={submit}
      onClose={onClose}
    >
      <TextInput label={t('common:labels.name')} error={nameError} autofocus {...text('name')} />
      <TextInput label={t('common:labels.nameArabic')} arabic {...text('nameArabic')} />
      <TextInput label={t('common:labels.phone')} dir="ltr" {...text('phone')} />
      <TextInput label={t('common:labels.email')} type="email" dir="ltr" {...text('email')} />
      <TextInput label={t('common:labels.address')} {...text('address')} />
      <TextInput label={t('common:labels.addressArabic')} arabic {...text('addressArabic')} />
      <TextInput label={t('common:labels.taxNumber')} dir="ltr" {...text('taxNumber')} />
      <div />
      <TextArea label={t('common:labels.notes')} dir="auto" fieldClass="span-2" {...text('notes')} />
    </RecordDialog>
  );
}
