// One stored invoice as its printable page, with its actions, its status
// changes and its payments. The page is drawn with the invoice's own
// company (header, logo, design), whichever company is active.
import { t } from '../i18n';
import { deleteInvoice, getInvoice, setInvoiceStatus, type InvoiceWithItems } from '../records/invoices';
import { effectiveStatus, todayDate, type InvoiceStatus } from '../records/money';
import { listPayments, type Payment } from '../records/payments';
import { statementPath } from '../records/statements';
import { navigate } from '../state/router';
import { Button } from '../ui/Button';
import { Page } from '../ui/Page';
import { StatusBadge } from '../ui/StatusBadge';
import { DocumentPage } from './DocumentPage';
import { PaymentsPanel } from './PaymentsPanel';
import { PrintLanguageField } from './PrintLanguageField';
import { ScaledPaper } from './ScaledPaper';
import { deleteDocument, DocumentActions, DocumentTitle, StoredDocumentMessage, useStatusChange, useStoredDocument } from './storedDocument';
import './view.css';

type InvoiceWithPayments = InvoiceWithItems & { payments: Payment[] };

/** The invoice and its payments read together, so the page, the status and the payment list agree. */
async function readInvoice(id: number): Promise<InvoiceWithPayments | null> {
  const [invoice, payments] = await Promise.all([getInvoice(id), listPayments(id)]);
  return invoice && { ...invoice, payments };
}

export function InvoiceView({ id }: { id: number }) {
  const { view, reload } = useStoredDocument(id, readInvoice);
  const { busy, change } = useStatusChange(reload);
  if (view.state !== 'shown') return <StoredDocumentMessage state={view.state} title="invoice:title" notFound="invoice:notFound" listPath="/invoices" />;

  const { record: invoice, settings, language, setLanguage } = view;
  const design = settings.invoiceDesign;
  const stored = invoice.status;
  const shown = effectiveStatus(stored, invoice.dueDate ?? '', invoice.balance, todayDate());
  const changeStatus = (status: InvoiceStatus) => change(() => setInvoiceStatus(invoice.id, status));
  const remove = () =>
    deleteDocument(t('invoice:confirmDelete', { number: invoice.invoiceNumber }), () => deleteInvoice(invoice.id), '/invoices');

  const title = <DocumentTitle number={invoice.invoiceNumber} badge={<StatusBadge status={shown} />} />;
  const actions = (
    <DocumentActions
      listPath="/invoices"
      editPath={stored === 'cancelled' ? null : `/invoices/${invoice.id}/edit`}
      number={invoice.invoiceNumber}
      settings={settings}
      printVariant="primary"
    />
  );

  return (
    <Page title={title} actions={actions}>
      <div class="view-layout">
        <div class="view-main">
          <ScaledPaper design={design}>
            <DocumentPage kind="invoice" invoice={invoice} settings={settings} design={design} language={language} />
          </ScaledPaper>
        </div>
        <aside class="stack no-print">
          <div class="card">
            <div class="card-body view-actions">
              <PrintLanguageField value={language} onChange={setLanguage} />
              {stored === 'draft' && (
                <Button variant="primary" icon="send" disabled={busy} onClick={() => changeStatus('sent')}>
                  {t('invoice:markSent')}
                </Button>
              )}
              {stored === 'sent' && (
                <Button icon="back" disabled={busy} onClick={() => changeStatus('draft')}>
                  {t('invoice:markDraft')}
                </Button>
              )}
              {stored === 'cancelled' ? (
                <Button icon="check" disabled={busy} onClick={() => changeStatus('sent')}>
                  {t('invoice:restore')}
                </Button>
              ) : (
                <Button variant="danger" icon="ban" disabled={busy} onClick={() => changeStatus('cancelled')}>
                  {t('invoice:cancelInvoice')}
                </Button>
              )}
              {invoice.customerId !== null && (
                <Button icon="statement" onClick={() => navigate(statementPath(invoice.customerId!, invoice.currency))}>
                  {t('statement:customerAction')}
                </Button>
              )}
              <Button variant="danger" icon="trash" onClick={remove}>
                {t('invoice:delete')}
              </Button>
            </div>
          </div>
          <PaymentsPanel invoice={invoice} payments={invoice.payments} onChange={reload} />
        </aside>
      </div>
    </Page>
  );
}
