// One stored invoice as its printable page, with its actions, its status
// changes and its payments. The page is drawn with the invoice's own
// company (header, logo, design), whichever company is active.
import { useEffect, useState } from 'preact/hooks';
import { t } from '../i18n';
import { navigate } from '../state/router';
import { confirmAction } from '../platform/host';
import { errorText } from '../platform/errorText';
import { deleteInvoice, getInvoice, setInvoiceStatus, type InvoiceWithItems } from '../records/invoices';
import { listPayments, type Payment } from '../records/payments';
import { effectiveStatus, todayDate, type DocumentLanguage, type InvoiceStatus } from '../records/money';
import { useSettings } from '../state/settings';
import { Button } from '../ui/Button';
import { Page } from '../ui/Page';
import { StatusBadge } from '../ui/StatusBadge';
import { toast } from '../ui/toasts';
import { DocumentPage } from './DocumentPage';
import { PaymentsPanel } from './PaymentsPanel';
import { pageSettings, saveShownPdf, useDocumentCompany } from './documentCompany';
import { printDocument } from './print';
import { PrintLanguageField } from './PrintLanguageField';
import { ScaledPaper } from './ScaledPaper';
import './view.css';

type Loaded =
  | { state: 'loading' }
  | { state: 'absent' }
  | { state: 'shown'; invoice: InvoiceWithItems; payments: Payment[] };

export function InvoiceView({ id }: { id: number }) {
  const { settings: active } = useSettings();
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  const [language, setLanguage] = useState<DocumentLanguage>('en');
  const [busy, setBusy] = useState(false);

  /**
   * Reads the invoice and its payments together, so the page, the status and
   * the payment list always agree. The first read of an id also sets the
   * print language.
   */
  const read = async (first: boolean) => {
    // A path such as /invoices/abc names no invoice.
    if (!Number.isInteger(id)) {
      setLoaded({ state: 'absent' });
      return;
    }
    try {
      const [invoice, payments] = await Promise.all([getInvoice(id), listPayments(id)]);
      if (!invoice) {
        setLoaded({ state: 'absent' });
        return;
      }
      setLoaded({ state: 'shown', invoice, payments });
      if (first) setLanguage(invoice.language);
    } catch (failure) {
      toast.error(errorText(failure));
      setLoaded({ state: 'absent' });
    }
  };

  useEffect(() => {
    setLoaded({ state: 'loading' });
    setLanguage('en');
    void read(true);
  }, [id]);

  const profile = useDocumentCompany(id, loaded.state === 'shown' ? loaded.invoice.companyId : null);

  if (loaded.state === 'loading' || (loaded.state === 'shown' && profile === undefined))
    return (
      <Page title={t('invoice:title')}>
        <p class="muted">{t('common:messages.loading')}</p>
      </Page>
    );
  if (loaded.state === 'absent')
    return (
      <Page title={t('invoice:title')}>
        <p class="muted">{t('invoice:notFound')}</p>
      </Page>
    );

  const { invoice, payments } = loaded;
  const settings = pageSettings(active, profile ?? null);
  const design = settings.invoiceDesign;
  const stored = invoice.status;
  const shown = effectiveStatus(stored, invoice.dueDate ?? '', invoice.balance, todayDate());

  const changeStatus = async (status: InvoiceStatus) => {
    setBusy(true);
    try {
      await setInvoiceStatus(invoice.id, status);
      await read(false);
      toast.success(t('common:messages.saved'));
    } catch (failure) {
      toast.error(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    if (!(await confirmAction(t('invoice:confirmDelete', { number: invoice.invoiceNumber })))) return;
    try {
      await deleteInvoice(invoice.id);
      toast.success(t('common:messages.deleted'));
      navigate('/invoices', { replace: true });
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  const title = (
    <span class="view-title">
      <span class="ltr" dir="ltr">
        {invoice.invoiceNumber}
      </span>
      <StatusBadge status={shown} />
    </span>
  );

  const actions = (
    <>
      <Button icon="back" onClick={() => navigate('/invoices')}>
        {t('common:actions.back')}
      </Button>
      {stored !== 'cancelled' && (
        <Button icon="edit" onClick={() => navigate(`/invoices/${invoice.id}/edit`)}>
          {t('common:actions.edit')}
        </Button>
      )}
      <Button icon="download" onClick={() => saveShownPdf(invoice.invoiceNumber, design)}>
        {t('common:actions.savePdf')}
      </Button>
      <Button variant="primary" icon="print" onClick={() => printDocument(invoice.invoiceNumber, design)}>
        {t('common:actions.print')}
      </Button>
    </>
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
              <Button variant="danger" icon="trash" onClick={remove}>
                {t('invoice:delete')}
              </Button>
            </div>
          </div>
          <PaymentsPanel invoice={invoice} payments={payments} onChange={() => read(false)} />
        </aside>
      </div>
    </Page>
  );
}
