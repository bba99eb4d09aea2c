// One stored proposal as its printable page, with its status changes, its
// conversion into an invoice and its deletion. The page is drawn with the
// proposal's own company, whichever company is active.
import { useState } from 'preact/hooks';
import { currentLanguage, t } from '../i18n';
import { errorText } from '../platform/errorText';
import { confirmAction } from '../platform/host';
import { formatMoney, todayDate } from '../records/money';
import {
  convertProposalToInvoice,
  deleteProposal,
  effectiveProposalStatus,
  getProposal,
  proposalAsDocument,
  setProposalStatus,
  type ProposalStatus,
} from '../records/proposals';
import { navigate } from '../state/router';
import { refreshCompanies } from '../state/settings';
import { Button } from '../ui/Button';
import { Icon } from '../ui/Icon';
import { Page } from '../ui/Page';
import { StatusBadge } from '../ui/StatusBadge';
import { toast } from '../ui/toasts';
import { DocumentPage } from './DocumentPage';
import { PrintLanguageField } from './PrintLanguageField';
import { proposalWatermark } from './proposalWatermark';
import { ScaledPaper } from './ScaledPaper';
import { deleteDocument, DocumentActions, DocumentTitle, StoredDocumentMessage, useStatusChange, useStoredDocument } from './storedDocument';
import './view.css';

export function ProposalView({ id }: { id: number }) {
  const { view, reload } = useStoredDocument(id, getProposal);
  const { busy, change } = useStatusChange(reload);
  const [converting, setConverting] = useState(false);
  if (view.state !== 'shown') return <StoredDocumentMessage state={view.state} title="proposal:title" notFound="proposal:notFound" listPath="/proposals" />;

  const { record: proposal, settings, language, setLanguage } = view;
  const design = settings.invoiceDesign;
  const stored = proposal.status;
  const shown = effectiveProposalStatus(stored, proposal.validUntil, todayDate());
  const converted = stored === 'converted';
  const changeStatus = (status: ProposalStatus) => change(() => setProposalStatus(proposal.id, status));
  const remove = () =>
    deleteDocument(t('proposal:confirmDelete', { number: proposal.proposalNumber }), () => deleteProposal(proposal.id), '/proposals');

  const convert = async () => {
    if (!(await confirmAction(t('proposal:confirmConvert', { number: proposal.proposalNumber })))) return;
    setConverting(true);
    try {
      const invoiceId = await convertProposalToInvoice(proposal.id);
      // The company's invoice count and next number changed.
      await refreshCompanies();
      const reloaded = await reload();
      toast.success(t('proposal:converted', { number: reloaded?.invoiceNumber ?? '' }));
      navigate(`/invoices/${invoiceId}`);
    } catch (failure) {
      toast.error(errorText(failure));
      setConverting(false);
    }
  };

  const title = <DocumentTitle number={proposal.proposalNumber} badge={<StatusBadge status={shown} kind="proposal" />} />;
  const actions = (
    <DocumentActions
      listPath="/proposals"
      editPath={converted ? null : `/proposals/${proposal.id}/edit`}
      number={proposal.proposalNumber}
      settings={settings}
      printVariant={converted ? 'primary' : 'secondary'}
    />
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
