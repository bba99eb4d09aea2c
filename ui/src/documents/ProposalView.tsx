// One stored proposal as its printable page, with its status changes, its
// conversion into an invoice and its deletion. The page is drawn with the
// proposal's own company, whichever company is active.
import { useEffect, useState } from 'preact/hooks';
import { navigate } from '../state/router';
import { currentLanguage, t } from '../i18n';
import { errorText } from '../platform/errorText';
import { confirmAction } from '../platform/host';
import { formatMoney, todayDate, type DocumentLanguage } from '../records/money';
import {
  convertProposalToInvoice,
  deleteProposal,
  effectiveProposalStatus,
  getProposal,
  proposalAsDocument,
  setProposalStatus,
  type ProposalStatus,
  type ProposalWithItems,
} from '../records/proposals';
import { refreshCompanies, useSettings } from '../state/settings';
import { Button } from '../ui/Button';
import { Icon } from '../ui/Icon';
import { Page } from '../ui/Page';
import { StatusBadge } from '../ui/StatusBadge';
import { toast } from '../ui/toasts';
import { DocumentPage } from './DocumentPage';
import { pageSettings, saveShownPdf, useDocumentCompany } from './documentCompany';
import { printDocument } from './print';
import { PrintLanguageField } from './PrintLanguageField';
import { proposalWatermark } from './proposalWatermark';
import { ScaledPaper } from './ScaledPaper';
import './view.css';

type Loaded = { state: 'loading' } | { state: 'absent' } | { state: 'shown'; proposal: ProposalWithItems };

export function ProposalView({ id }: { id: number }) {
  const { settings: active } = useSettings();
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  const [language, setLanguage] = useState<DocumentLanguage>('en');
  const [busy, setBusy] = useState(false);
  const [converting, setConverting] = useState(false);

  /** Reads the proposal; the first read of an id also sets the print language. */
  const read = async (first: boolean): Promise<ProposalWithItems | null> => {
    // A path such as /proposals/abc names no proposal.
    if (!Number.isInteger(id)) {
      setLoaded({ state: 'absent' });
      return null;
    }
    try {
      const proposal = await getProposal(id);
      if (!proposal) {
        setLoaded({ state: 'absent' });
        return null;
      }
      setLoaded({ state: 'shown', proposal });
      if (first) setLanguage(proposal.language);
      return proposal;
    } catch (failure) {
      toast.error(errorText(failure));
      setLoaded({ state: 'absent' });
      return null;
    }
  };

  useEffect(() => {
    setLoaded({ state: 'loading' });
    setLanguage('en');
    void read(true);
  }, [id]);

  const profile = useDocumentCompany(id, loaded.state === 'shown' ? loaded.proposal.companyId : null);

  if (loaded.state === 'loading' || (loaded.state === 'shown' && profile === undefined))
    return (
      <Page title={t('proposal:title')}>
        <p class="muted">{t('common:messages.loading')}</p>
      </Page>
    );
  if (loaded.state === 'absent')
    return (
      <Page title={t('proposal:title')}>
        <p class="muted">{t('proposal:notFound')}</p>
      </Page>
    );

  const { proposal } = loaded;
  const settings = pageSettings(active, profile ?? null);
  const design = settings.invoiceDesign;
  const stored = proposal.status;
  const shown = effectiveProposalStatus(stored, proposal.validUntil, todayDate());
  const converted = stored === 'converted';

  const changeStatus = async (status: ProposalStatus) => {
    setBusy(true);
    try {
      await setProposalStatus(proposal.id, status);
      await read(false);
      toast.success(t('common:messages.saved'));
    } catch (failure) {
      toast.error(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const convert = async () => {
    if (!(await confirmAction(t('proposal:confirmConvert', { number: proposal.proposalNumber })))) return;
    setConverting(true);
    try {
      const invoiceId = await convertProposalToInvoice(proposal.id);
      // The company's invoice count and next number changed.
      await refreshCompanies();
      const reloaded = await read(false);
      toast.success(t('proposal:converted', { number: reloaded?.invoiceNumber ?? '' }));
      navigate(`/invoices/${invoiceId}`);
    } catch (failure) {
      toast.error(errorText(failure));
      setConverting(false);
    }
  };

  const remove = async () => {
    if (!(await confirmAction(t('proposal:confirmDelete', { number: proposal.proposalNumber })))) return;
    try {
      await deleteProposal(proposal.id);
      toast.success(t('common:messages.deleted'));
      navigate('/proposals', { replace: true });
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  const title = (
    <span class="view-title">
      <span class="ltr" dir="ltr">
        {proposal.proposalNumber}
      </span>
      <StatusBadge status={shown} kind="proposal" />
    </span>
  );

  const actions = (
    <>
      <Button icon="back" onClick={() => navigate('/proposals')}>
        {t('common:actions.back')}
      </Button>
      {!converted && (
        <Button icon="edit" onClick={() => navigate(`/proposals/${proposal.id}/edit`)}>
          {t('common:actions.edit')}
        </Button>
      )}
      <Button icon="download" onClick={() => saveShownPdf(proposal.proposalNumber, design)}>
        {t('common:actions.savePdf')}
      </Button>
      <Button variant={converted ? 'primary' : 'secondary'} icon="print" onClick={() => printDocument(proposal.proposalNumber, design)}>
        {t('common:actions.print')}
      </Button>
    </>
  );

  return (
    <Page title={title} actions={actions}>
      <div class="view-layout">
        <div class="view-main">
          <ScaledPaper design={design}>
            <DocumentPage
              kind="proposal"
              invoice={proposalAsDocument(proposal)}
              settings={settings}
              design={design}
              language={language}
              statusWatermark={proposalWatermark(shown)}
            />
          </ScaledPaper>
        </div>
        <aside class="stack no-print">
          <div class="card convert-card">
            <div class="card-body view-actions">
              {converted ? (
                <>
                  <div class="convert-done">
                    <Icon name="check" size={18} />
                    <strong>{t('proposal:convertedTo')}</strong>
                  </div>
                  {proposal.invoiceId !== null && (
                    <Button variant="primary" icon="invoice" onClick={() => navigate(`/invoices/${proposal.invoiceId}`)}>
                      {t('proposal:openInvoice', { number: proposal.invoiceNumber ?? '' })}
                    </Button>
                  )}
                </>
              ) : (
                <>
                  <div class="convert-total">
                    <span>{t('invoice:total')}</span>
                    <span class="num">{formatMoney(proposal.total, proposal.currency, currentLanguage())}</span>
                  </div>
                  <Button variant="primary" icon="invoice" disabled={converting || shown === 'rejected'} onClick={convert}>
                    {t('proposal:convert')}
                  </Button>
                  <p class="muted convert-hint">{t('proposal:convertHint')}</p>
                </>
              )}
            </div>
          </div>
          <div class="card">
            <div class="card-body view-actions">
              <PrintLanguageField value={language} onChange={setLanguage} />
              {stored === 'draft' && (
                <Button icon="send" disabled={busy} onClick={() => changeStatus('sent')}>
                  {t('proposal:markSent')}
                </Button>
              )}
              {(stored === 'draft' || stored === 'sent') && (
                <>
                  <Button icon="check" disabled={busy} onClick={() => changeStatus('accepted')}>
                    {t('proposal:markAccepted')}
                  </Button>
                  <Button variant="danger" icon="ban" disabled={busy} onClick={() => changeStatus('rejected')}>
                    {t('proposal:markRejected')}
                  </Button>
                </>
              )}
              {(stored === 'accepted' || stored === 'rejected') && (
                <Button icon="back" disabled={busy} onClick={() => changeStatus('sent')}>
                  {t('proposal:reopen')}
                </Button>
              )}
              <Button variant="danger" icon="trash" onClick={remove}>
                {t('proposal:delete')}
              </Button>
            </div>
          </div>
        </aside>
      </div>
    </Page>
  );
}
