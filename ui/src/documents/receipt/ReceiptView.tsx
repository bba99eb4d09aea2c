// The receipt of one payment of an invoice, at
// /invoices/:id/payments/:paymentId/receipt: the printable receipt in the
// invoice's company and design, the print language beside it, and Print /
// PDF as on the invoice. A payment that is gone (deleted, or of another
// invoice) shows the not-found page.
import { t } from '../../i18n';
import { getInvoice, type InvoiceWithItems } from '../../records/invoices';
import { balanceAfterPayment, listPayments, receiptNumber, type Payment } from '../../records/payments';
import { Page } from '../../ui/Page';
import { PrintLanguageField } from '../PrintLanguageField';
import { ScaledPaper } from '../ScaledPaper';
import { DocumentActions, DocumentTitle, StoredDocumentMessage, useStoredDocument } from '../storedDocument';
import { ReceiptPage, type ReceiptDocument } from './ReceiptPage';
import '../view.css';

type InvoiceReceipt = Pick<InvoiceWithItems, 'companyId' | 'language'> & { receipt: ReceiptDocument };

/** The invoice and its payments read together; null when either the invoice or this payment is not there. */
async function readReceipt(invoiceId: number, paymentId: number): Promise<InvoiceReceipt | null> {
  const [invoice, payments] = await Promise.all([getInvoice(invoiceId), listPayments(invoiceId)]);
  const payment = payments.find((listed: Payment) => listed.id === paymentId);
  if (!invoice || !payment) return null;
  return {
    companyId: invoice.companyId,
    language: invoice.language,
    receipt: {
      number: receiptNumber(payment.id),
      payment,
      invoiceNumber: invoice.invoiceNumber,
      currency: invoice.currency,
      customer: invoice.customer,
      balanceAfter: balanceAfterPayment(invoice.total, payments, payment.id, invoice.currency) ?? invoice.balance,
    },
  };
}

export function ReceiptView({ invoiceId, paymentId }: { invoiceId: number; paymentId: number }) {
  const { view } = useStoredDocument(invoiceId, (id) => readReceipt(id, paymentId));
  const invoicePath = `/invoices/${invoiceId}`;
  if (view.state !== 'shown')
    return <StoredDocumentMessage state={view.state} title="invoice:receipt.title" notFound="invoice:receipt.notFound" listPath={invoicePath} />;

  const { record, settings, language, setLanguage } = view;
  const { receipt } = record;
  const design = settings.invoiceDesign;
  const actions = (
    <DocumentActions listPath={invoicePath} editPath={null} number={receipt.number} settings={settings} printVariant="primary" />
  );
  return (
    <Page title={<DocumentTitle number={receipt.number} badge={<span class="muted">{t('invoice:receipt.title')}</span>} />} actions={actions}>
      <div class="view-layout">
        <div class="view-main">
          <ScaledPaper design={design}>
            <ReceiptPage receipt={receipt} settings={settings} design={design} language={language} />
          </ScaledPaper>
        </div>
        <aside class="stack no-print">
          <div class="card">
            <div class="card-body view-actions">
              <PrintLanguageField value={language} onChange={setLanguage} />
            </div>
          </div>
        </aside>
      </div>
    </Page>
  );
}
