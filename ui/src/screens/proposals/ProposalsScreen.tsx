import { t } from '../../i18n';
import { deleteProposal, PROPOSAL_STATUSES, queryProposals, type ProposalRow, type ShownProposalStatus } from '../../records/proposals';
import type { Column } from '../../ui/DataTable';
import { StatusBadge } from '../../ui/StatusBadge';
import type { RowDeletion } from '../deleteRow';
import { CustomerCell, DateCell, MoneyCell, NumberCell } from '../documentCells';
import { ListScreen } from '../ListScreen';

const deletion: RowDeletion<ProposalRow> = {
  question: (proposal) => t('proposal:confirmDelete', { number: proposal.proposalNumber }),
  remove: async (proposal) => {
    await deleteProposal(proposal.id);
    return null;
  },
};

export function ProposalsScreen() {
  const columns: Column<ProposalRow>[] = [
    { key: 'number', header: t('proposal:number'), render: (row) => <NumberCell number={row.proposalNumber} /> },
    { key: 'customer', header: t('invoice:customer'), class: 'col-text', render: (row) => <CustomerCell row={row} /> },
    { key: 'date', header: t('proposal:date'), render: (row) => <DateCell date={row.proposalDate} /> },
    { key: 'validUntil', header: t('proposal:validUntil'), render: (row) => <DateCell date={row.validUntil} /> },
    { key: 'total', header: t('invoice:total'), align: 'end', render: (row) => <MoneyCell amount={row.total} currency={row.currency} /> },
    {
      key: 'invoice',
      header: t('proposal:invoice'),
      render: (row) => (
        <span class="muted ltr nowrap" dir="ltr">
          {row.invoiceNumber ?? ''}
        </span>
      ),
    },
    { key: 'status', header: t('common:labels.status'), render: (row) => <StatusBadge status={row.effective} kind="proposal" /> },
  ];

  return (
    <ListScreen<ProposalRow, ShownProposalStatus>
      listName="proposals"
      query={(companyId, request, status) => queryProposals(companyId, { ...request, status })}
      texts={{
        title: t('proposal:title'),
        add: t('proposal:create'),
        searchPlaceholder: t('proposal:searchPlaceholder'),
        empty: t('proposal:empty'),
        emptyHint: t('proposal:emptyHint'),
      }}
      columns={columns}
      statusFilter={{
        placeholder: t('proposal:allStatuses'),
        options: PROPOSAL_STATUSES.map((status) => ({ value: status, label: t(`proposal:status.${status}`) })),
        width: 220,
      }}
      deletion={deletion}
      opening={{
        view: (proposal) => `/proposals/${proposal.id}`,
        // A converted proposal is not editable.
        edit: (proposal) => (proposal.status === 'converted' ? null : `/proposals/${proposal.id}/edit`),
        add: '/proposals/new',
      }}
    />
  );
}
