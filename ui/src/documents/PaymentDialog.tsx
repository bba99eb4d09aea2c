// Records one payment against an invoice. The amount and the date are checked;
// more than the balance is allowed and only warned about.
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import type { InvoiceWithItems as Invoice } from '../records/invoices';
import { todayDate } from '../records/money';
import { addPayment, PAYMENT_METHODS, type PaymentMethod } from '../records/payments';
import { Button } from '../ui/Button';
import { DecimalField, SelectField, TextInput } from '../ui/fields';
import { Modal } from '../ui/Modal';
import { useSave } from '../ui/useSave';
import { useUniqueId } from '../ui/useUniqueId';

interface Props {
  invoice: Invoice;
  onClose(): void;
  onSaved(): void;
}

export function PaymentDialog({ invoice, onClose, onSaved }: Props) {
  const [amount, setAmount] = useState(invoice.balance);
  const [paymentDate, setPaymentDate] = useState(todayDate);
  const [method, setMethod] = useState<PaymentMethod>('cash');
  const [reference, setReference] = useState('');
  const [amountError, setAmountError] = useState('');
  const [dateError, setDateError] = useState('');
  const { saving, save } = useSave();
  const formId = useUniqueId();

  const record = (event: Event) => {
    event.preventDefault();
    if (saving) return;
    const amountWrong = !(amount > 0);
    setAmountError(amountWrong ? t('invoice:errors.amount') : '');
    // A date field left half typed reads as empty too.
    setDateError(paymentDate ? '' : t('common:messages.required'));
    if (amountWrong || !paymentDate) return;
    void save(() => addPayment({ invoiceId: invoice.id, amount, paymentDate, method, reference, notes: '' }), () => onSaved());
  };

  return (
    <Modal
      title={t('invoice:recordPayment')}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" type="submit" form={formId} disabled={saving}>
            {t('common:actions.save')}
          </Button>
        </>
      }
    >
      <form id={formId} class="stack payment-form" onSubmit={record} noValidate>
        <DecimalField
          label={`${t('invoice:amount')} (${invoice.currency})`}
          value={amount}
          onChange={(value) => {
            setAmount(value);
            setAmountError('');
          }}
          error={amountError || undefined}
          hint={amount > invoice.balance ? t('invoice:overpaid') : undefined}
          data-autofocus
        />
        <TextInput
          type="date"
          label={t('invoice:paymentDate')}
          error={dateError || undefined}
          value={paymentDate}
          onInput={(event) => {
            setPaymentDate(event.currentTarget.value);
            setDateError('');
          }}
        />
        <SelectField
          label={t('invoice:method')}
          value={method}
          onChange={(value) => setMethod(value as PaymentMethod)}
          options={PAYMENT_METHODS.map((value) => ({ value, label: t(`invoice:methods.${value}`) }))}
        />
        <TextInput
          label={t('invoice:reference')}
          value={reference}
          dir="auto"
          onInput={(event) => setReference(event.currentTarget.value)}
        />
      </form>
    </Modal>
  );
}
