// The invoice columns shared by the invoice list and the dashboard's recent invoices.
import { t } from '../../i18n';
import type { InvoiceRow } from '../../records/invoices';
import type { Column } from '../../ui/DataTable';
import { StatusBadge } from '../../ui/StatusBadge';
import { CustomerCell, DateCell, MoneyCell, NumberCell } from '../documentCells';

export type InvoiceColumn = 'number' | 'customer' | 'date' | 'due' | 'total' | 'balance' | 'status';

const all: Record<InvoiceColumn, () => Column<InvoiceRow>> = {
  number: () => ({ key: 'number', header: t('invoice:invoiceNumber'), render: (row) => <NumberCell number={row.invoiceNumber} /> }),
  customer: () => ({ key: 'customer', header: t('invoice:customer'), class: 'col-text', render: (row) => <CustomerCell row={row} /> }),
  date: () => ({ key: 'date', header: t('invoice:invoiceDate'), render: (row) => <DateCell date={row.invoiceDate} /> }),
  due: () => ({ key: 'due', header: t('invoice:dueDate'), render: (row) => <DateCell date={row.dueDate} /> }),
  total: () => ({ key: 'total', header: t('invoice:total'), align: 'end', render: (row) => <MoneyCell amount={row.total} currency={row.currency} /> }),
  balance: () => ({
    key: 'balance',
    header: t('invoice:balance'),
    align: 'end',
    render: (row) => <MoneyCell amount={row.balance} currency={row.currency} />,
  }),
  status: () => ({ key: 'status', header: t('common:labels.status'), render: (row) => <StatusBadge status={row.effective} /> }),
};

/** The named columns in the given order, with headers in the interface language. */
export function invoiceColumns(names: readonly InvoiceColumn[]): Column<InvoiceRow>[] {
  return names.map((name) => all[name]());
}
