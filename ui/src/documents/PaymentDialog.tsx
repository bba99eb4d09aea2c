// Records one payment against an invoice. Only the amount is checked; more
// than the balance is allowed and only warned about.
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import type { InvoiceWithItems as Invoice } from '../records/invoices';
import { todayDate } from '../records/money';
import { addPayment, PAYMENT_METHODS, type PaymentMethod } from '../records/payments';
import { Button } from '../ui/Button';
import { DecimalField, SelectField, TextInput } from '../ui/fields';
import { Modal } from '../ui/Modal';
import { useSave } from '../ui/useSave';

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
  const { saving, save } = useSave();

  const record = () => {
    if (!(amount > 0)) {
      setAmountError(t('invoice:errors.amount'));
      return;
    }
    void save(() => addPayment({ invoiceId: invoice.id, amount, paymentDate, method, reference, notes: '' }), () => onSaved());
  };

  return (
    <Modal
      title={t('invoice:recordPayment')}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" disabled={saving} onClick={record}>
            {t('common:actions.save')}
          </Button>
        </>
      }
    >
      <div class="stack payment-form">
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
          value={paymentDate}
          onInput={(event) => setPaymentDate(event.currentTarget.value)}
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
      </div>
    </Modal>
  );
}
