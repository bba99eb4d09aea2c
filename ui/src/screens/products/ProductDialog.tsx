import { t } from '../../i18n';
import { createProduct, updateProduct, type Product, type ProductFields } from '../../records/products';
import { DecimalField, TextArea, TextInput } from '../../ui/fields';
import { RecordDialog } from '../RecordDialog';
import { useRecordForm } from '../useRecordForm';

interface Props {
  product?: Product | null;
  onClose(): void;
  onSaved(productId: number): void;
}

export function ProductDialog({ product, onClose, onSaved }: Props) {
  const { form, set, text, nameError, saving, submit } = useRecordForm<ProductFields>({
    initial: () => ({
      name: product?.name ?? '',
      nameArabic: product?.nameArabic ?? '',
      description: product?.description ?? '',
      unit: product?.unit ?? '',
      unitPrice: product?.unitPrice ?? 0,
    }),
    id: product?.id,
    create: createProduct,
    update: updateProduct,
    onSaved,
  });

  return (
    <RecordDialog
      title={t(product ? 'product:edit' : 'product:add')}
      formId="product-form"
      saving={saving}
      onSubmit={submit}
      onClose={onClose}
    >
      <TextInput label={t('common:labels.name')} error={nameError} autofocus {...text('name')} />
      <TextInput label={t('common:labels.nameArabic')} arabic {...text('nameArabic')} />
      <DecimalField label={t('product:unitPrice')} value={form.unitPrice} onChange={(unitPrice) => set('unitPrice', unitPrice)} />
      <TextInput label={t('product:unit')} placeholder={t('product:unitPlaceholder')} {...text('unit')} />
      <TextArea label={t('product:description')} dir="auto" fieldClass="span-2" {...text('description')} />
    </RecordDialog>
  );
}
