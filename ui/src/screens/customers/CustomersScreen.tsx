import { t } from '../../i18n';
import { formatCount } from '../../records/money';
import { deleteCustomer, queryCustomers, type CustomerListItem as Customer } from '../../records/customers';
import { AddressText, PhoneText, UserText } from '../../ui/cells';
import type { Column } from '../../ui/DataTable';
import type { RowDeletion } from '../deleteRow';
import { ListScreen } from '../ListScreen';
import { navigate } from '../../state/router';
import { statementPath } from '../../records/statements';
import { CustomerDialog } from './CustomerDialog';

// A customer named by any invoice or proposal stays; the list knows only about invoices, so a
// customer the core keeps without any has proposals.
const deletion: RowDeletion<Customer> = {
  question: (customer) => t('customer:confirmDelete', { name: customer.name }),
  refusal: (customer) => (customer.invoiceCount > 0 ? t('customer:cannotDelete') : null),
  remove: async (customer) => ((await deleteCustomer(customer.id)) ? null : t('customer:cannotDeleteProposals')),
};

export function CustomersScreen() {
  const columns: Column<Customer>[] = [
    { key: 'name', header: t('common:labels.name'), class: 'col-text', render: (row) => <UserText strong>{row.name}</UserText> },
    { key: 'nameArabic', header: t('common:labels.nameArabic'), class: 'col-text', render: (row) => <UserText>{row.nameArabic}</UserText> },
    { key: 'phone', header: t('common:labels.phone'), render: (row) => <PhoneText text={row.phone} /> },
    { key: 'email', header: t('common:labels.email'), class: 'col-text', render: (row) => <AddressText text={row.email} /> },
    { key: 'invoices', header: t('customer:invoices'), align: 'end', render: (row) => <span class="num nowrap">{formatCount(row.invoiceCount)}</span> },
  ];

  return (
    <ListScreen
      listName="customers"
      query={queryCustomers}
      texts={{
        title: t('customer:title'),
        add: t('customer:add'),
        searchPlaceholder: t('customer:searchPlaceholder'),
        empty: t('customer:empty'),
        emptyHint: t('customer:emptyHint'),
      }}
      columns={columns}
      deletion={deletion}
      actions={[{ icon: 'statement', label: t('statement:action'), run: (customer) => navigate(statementPath(customer.id)) }]}
      opening={{ dialog: (customer, close, saved) => <CustomerDialog customer={customer} onClose={close} onSaved={saved} /> }}
    />
  );
}
