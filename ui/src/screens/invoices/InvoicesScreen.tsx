import { t } from '../../i18n';
import { deleteInvoice, queryInvoices, type InvoiceRow } from '../../records/invoices';
import { INVOICE_STATUSES, type ShownInvoiceStatus } from '../../records/money';
import type { RowDeletion } from '../deleteRow';
import { ListScreen } from '../ListScreen';
import { invoiceColumns } from './invoiceColumns';

/** The filter's statuses in the order offered: "overdue" is derived, never stored. */
const FILTER_STATUSES: readonly ShownInvoiceStatus[] = [...INVOICE_STATUSES.filter((s) => s !== 'cancelled'), 'overdue', 'cancelled'];

const deletion: RowDeletion<InvoiceRow> = {
  question: (invoice) => t('invoice:confirmDelete', { number: invoice.invoiceNumber }),
  remove: async (invoice) => {
    await deleteInvoice(invoice.id);
    return null;
  },
};

export function InvoicesScreen() {
  return (
    <ListScreen<InvoiceRow, ShownInvoiceStatus>
      listName="invoices"
      query={(companyId, request, status) => queryInvoices(companyId, { ...request, status })}
      texts={{
        title: t('invoice:title'),
        add: t('invoice:create'),
        searchPlaceholder: t('invoice:searchPlaceholder'),
        empty: t('invoice:empty'),
        emptyHint: t('invoice:emptyHint'),
      }}
      columns={invoiceColumns(['number', 'customer', 'date', 'due', 'total', 'balance', 'status'])}
      statusFilter={{
        placeholder: t('invoice:allStatuses'),
        options: FILTER_STATUSES.map((status) => ({ value: status, label: t(`invoice:status.${status}`) })),
        width: 200,
      }}
      deletion={deletion}
      opening={{
        view: (invoice) => `/invoices/${invoice.id}`,
        // A cancelled invoice is restored before it is edited, as on its view.
        edit: (invoice) => (invoice.status === 'cancelled' ? null : `/invoices/${invoice.id}/edit`),
        add: '/invoices/new',
      }}
    />
  );
}
