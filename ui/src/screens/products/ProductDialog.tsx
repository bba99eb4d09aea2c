import { useState } from 'preact/hooks';
import type { JSX } from 'preact';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { activeCompanyId } from '../../state/settings';
import { createProduct, updateProduct, type Product, type ProductFields } from '../../records/products';
import { Button } from '../../ui/Button';
import { DecimalField, TextArea, TextInput } from '../../ui/fields';
import { Modal } from '../../ui/Modal';
import { toast } from '../../ui/toasts';

interface Props {
  product?: Product | null;
  onClose(): void;
  onSaved(productId: number): void;
}

export function ProductDialog({ product, onClose, onSaved }: Props) {
  const [form, setForm] = useState<ProductFields>(() => ({
    name: product?.name ?? '',
    nameArabic: product?.nameArabic ?? '',
    description: product?.description ?? '',
    unit: product?.unit ?? '',
    unitPrice: product?.unitPrice ?? 0,
  }));
  const [nameError, setNameError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const text = (name: 'name' | 'nameArabic' | 'description' | 'unit') => ({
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
      if (product) {
        await updateProduct(product.id, record);
        id = product.id;
      } else {
        id = await createProduct(activeCompanyId(), record);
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
      title={t(product ? 'product:edit' : 'product:add')}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" type="submit" form="product-form" disabled={saving}>
            {t('common:actions.save')}
          </Button>
        </>
      }
    >
      <form id="product-form" class="grid grid-2" onSubmit={save} noValidate>
        <TextInput label={t('common:labels.name')} error={nameError ?? undefined} autofocus {...text('name')} />
        <TextInput label={t('common:labels.nameArabic')} arabic {...text('nameArabic')} />
        <DecimalField
          label={t('product:unitPrice')}
          value={form.unitPrice}
          onChange={(unitPrice) => setForm((current) => ({ ...current, unitPrice }))}
        />
        <TextInput label={t('product:unit')} placeholder={t('product:unitPlaceholder')} {...text('unit')} />
        <TextArea label={t('product:description')} dir="auto" fieldClass="span-2" {...text('description')} />
      </form>
    </Modal>
  );
}
