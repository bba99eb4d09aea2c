import { useState } from 'preact/hooks';
import type { JSX } from 'preact';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { activeCompanyId } from '../../state/settings';
import { createCustomer, updateCustomer, type Customer, type CustomerFields } from '../../records/customers';
import { Button } from '../../ui/Button';
import { TextArea, TextInput } from '../../ui/fields';
import { Modal } from '../../ui/Modal';
import { toast } from '../../ui/toasts';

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
  onClose(): void;
  /** Receives the saved customer's id (the new id when adding). */
  onSaved(customerId: number): void;
}

/** The add / edit form of a customer; also opened by the document editor. */
export function CustomerDialog({ customer, onClose, onSaved }: Props) {
  const [form, setForm] = useState<CustomerFields>(() => {
    const start = { ...blank };
    if (customer) for (const name of Object.keys(blank) as Array<keyof CustomerFields>) start[name] = customer[name] ?? '';
    return start;
  });
  const [nameError, setNameError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const field = (name: keyof CustomerFields) => ({
    value: form[name],
    onInput: (event: JSX.TargetedEvent<HTMLInputElement | HTMLTextAreaElement>) => {
      const value = event.currentTarget.value;
      setForm((current) => ({ ...current, [name]: value }));
    },
  });

  const save = async (event?: Event) => {
    event?.preventDefault();
    if (saving) return;
    const name = form.name.trim();
    const nameArabic = form.nameArabic.trim();
    if (!name && !nameArabic) {
      setNameError(t('common:messages.required'));
      return;
    }
    setNameError(null);
    setSaving(true);
    try {
      const record = { ...form, name: name || nameArabic };
      let id: number;
      if (customer) {
        await updateCustomer(customer.id, record);
        id = customer.id;
      } else {
        id = await createCustomer(activeCompanyId(), record);
      }
      toast.success(t('common:messages.saved'));
      onSaved(id);
    } catch (failure) {
      toast.error(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal
      title={t(customer ? 'customer:edit' : 'customer:add')}
      size="lg"
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" type="submit" form="customer-form" disabled={saving}>
            {t('common:actions.save')}
          </Button>
        </>
      }
    >
      <form id="customer-form" class="grid grid-2" onSubmit={save} noValidate>
        <TextInput label={t('common:labels.name')} error={nameError ?? undefined} autofocus {...field('name')} />
        <TextInput label={t('common:labels.nameArabic')} arabic {...field('nameArabic')} />
        <TextInput label={t('common:labels.phone')} dir="ltr" {...field('phone')} />
        <TextInput label={t('common:labels.email')} type="email" dir="ltr" {...field('email')} />
        <TextInput label={t('common:labels.address')} {...field('address')} />
        <TextInput label={t('common:labels.addressArabic')} arabic {...field('addressArabic')} />
        <TextInput label={t('common:labels.taxNumber')} dir="ltr" {...field('taxNumber')} />
        <div />
        <TextArea label={t('common:labels.notes')} dir="auto" fieldClass="span-2" {...field('notes')} />
      </form>
    </Modal>
  );
}
