// The payments of one invoice beside its page: a summary of total, paid and
// balance, the payments recorded so far, recording or deleting one, and the
// receipt of each.
import { useState } from 'preact/hooks';
import { currentLanguage, t, type TranslationKey } from '../i18n';
import { confirmAction } from '../platform/host';
import { errorText } from '../platform/errorText';
import type { InvoiceWithItems as Invoice } from '../records/invoices';
import { formatDate, formatMoney } from '../records/money';
import { deletePayment, type Payment } from '../records/payments';
import { navigate } from '../state/router';
import { Button } from '../ui/Button';
import { toast } from '../ui/toasts';
import { PaymentDialog } from './PaymentDialog';

interface Props {
  invoice: Invoice;
  /** The invoice's payments, read together with it. */
  payments: Payment[];
  /** Called after a payment was recorded or deleted, so the invoice is read again. */
  onChange(): void;
}

export function PaymentsPanel({ invoice, payments, onChange }: Props) {
  const [recording, setRecording] = useState(false);
  const language = currentLanguage();
  const money = (amount: number) => formatMoney(amount, invoice.currency, language);

  const remove = async (payment: Payment) => {
    if (!(await confirmAction(t('invoice:confirmDeletePayment')))) return;
    try {
      await deletePayment(payment.id, invoice.id);
      toast.success(t('common:messages.deleted'));
      onChange();
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  const canRecord = invoice.status !== 'cancelled' && invoice.balance > 0;

  return (
    <div class="card payments-panel">
      <div class="card-header">
        <h3>{t('invoice:payments')}</h3>
        {canRecord && (
          <Button variant="primary" size="sm" icon="plus" onClick={() => setRecording(true)}>
            {t('invoice:recordPayment')}
          </Button>
        )}
      </div>
      <div class="card-body">
        <dl class="payments-summary">
          <div>
            <dt>{t('invoice:total')}</dt>
            <dd class="num">{money(invoice.total)}</dd>
          </div>
          <div>
            <dt>{t('invoice:paid')}</dt>
            <dd class="num">{money(invoice.paid)}</dd>
          </div>
          <div class="payments-balance">
            <dt>{t('invoice:balance')}</dt>
            <dd class="num">{money(invoice.balance)}</dd>
          </div>
        </dl>
        {payments.length === 0 ? (
          <p class="muted">{t('invoice:noPayments')}</p>
        ) : (
          <ul class="payments-list">
            {payments.map((payment) => (
              <li key={payment.id}>
                <div class="payment-text">
                  <strong class="num">{money(payment.amount)}</strong>
                  <small class="muted">
                    {formatDate(payment.paymentDate, language)}
                    {' · '}
                    {t(`invoice:methods.${payment.method}` as TranslationKey)}
                    {payment.reference && (
                      <>
                        {' · '}
                        <span class="ltr" dir="ltr">
                          {payment.reference}
                        </span>
                      </>
                    )}
                  </small>
                </div>
                <Button
                  variant="ghost"
                  size="sm"
                  icon="print"
                  onClick={() => navigate(`/invoices/${invoice.id}/payments/${payment.id}/receipt`)}
                >
                  {t('invoice:printReceipt')}
                </Button>
                <Button
                  variant="ghost"
                  size="sm"
                  icon="trash"
                  aria-label={t('common:actions.delete')}
                  title={t('common:actions.delete')}
                  onClick={() => remove(payment)}
                />
              </li>
            ))}
          </ul>
        )}
      </div>
      {recording && (
        <PaymentDialog
          invoice={invoice}
          onClose={() => setRecording(false)}
          onSaved={() => {
            setRecording(false);
            onChange();
          }}
        />
      )}
    </div>
  );
}
