import { useState } from 'preact/hooks';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { confirmAction } from '../../platform/host';
import { deleteCustomer, queryCustomers, type CustomerListItem as Customer } from '../../records/customers';
import { Button } from '../../ui/Button';
import { DataTable, type Column } from '../../ui/DataTable';
import { EmptyState } from '../../ui/EmptyState';
import { Page } from '../../ui/Page';
import { PaginationBar } from '../../ui/PaginationBar';
import { SearchBox } from '../../ui/SearchBox';
import { toast } from '../../ui/toasts';
import { useListQuery } from '../useListQuery';
import { CustomerDialog } from './CustomerDialog';

type DialogState = { mode: 'closed' } | { mode: 'add' } | { mode: 'edit'; customer: Customer };

export function CustomersScreen() {
  const [search, setSearch] = useState('');
  const [dialog, setDialog] = useState<DialogState>({ mode: 'closed' });
  const list = useListQuery(queryCustomers, 'customers', search);

  const remove = async (customer: Customer) => {
    if (customer.invoiceCount > 0) {
      toast.error(t('customer:cannotDelete'));
      return;
    }
    if (!(await confirmAction(t('customer:confirmDelete', { name: customer.name })))) return;
    try {
      if (await deleteCustomer(customer.id)) toast.success(t('common:messages.deleted'));
      else toast.error(t('customer:cannotDelete'));
    } catch (failure) {
      toast.error(errorText(failure));
    }
    list.reload();
  };

  const columns: Column<Customer>[] = [
    { key: 'name', header: t('common:labels.name'), render: (row) => <strong class="bidi">{row.name}</strong> },
    { key: 'nameArabic', header: t('common:labels.nameArabic'), render: (row) => <span dir="rtl" lang="ar">{row.nameArabic}</span> },
    { key: 'phone', header: t('common:labels.phone'), render: (row) => <span class="ltr">{row.phone}</span> },
    { key: 'email', header: t('common:labels.email'), render: (row) => <span class="ltr">{row.email}</span> },
    { key: 'invoices', header: t('customer:invoices'), align: 'end', render: (row) => <span class="num">{row.invoiceCount}</span> },
    {
      key: 'actions',
      header: '',
      class: 'actions-cell',
      render: (row) => (
        <div class="row-actions" onClick={(event) => event.stopPropagation()}>
          <Button variant="ghost" size="sm" icon="edit" title={t('common:actions.edit')} aria-label={t('common:actions.edit')} onClick={() => setDialog({ mode: 'edit', customer: row })}>
            <span class="btn-label">{t('common:actions.edit')}</span>
          </Button>
          <Button variant="ghost" size="sm" icon="trash" title={t('common:actions.delete')} aria-label={t('common:actions.delete')} onClick={() => void remove(row)}>
            <span class="btn-label">{t('common:actions.delete')}</span>
          </Button>
        </div>
      ),
    },
  ];

  const { result } = list;
  const openAdd = () => setDialog({ mode: 'add' });
  return (
    <Page
      title={t('customer:title')}
      actions={
        <Button variant="primary" icon="plus" onClick={openAdd}>
          {t('customer:add')}
        </Button>
      }
    >
      <div class="card list-card">
        <div class="card-header">
          <SearchBox value={search} onChange={setSearch} placeholder={t('customer:searchPlaceholder')} />
        </div>
        {result &&
          (result.totalAll === 0 ? (
            <EmptyState title={t('customer:empty')} hint={t('customer:emptyHint')} actionLabel={t('customer:add')} onAction={openAdd} />
          ) : result.total === 0 ? (
            <p class="no-results muted">{t('common:messages.noResults')}</p>
          ) : (
            <DataTable
              columns={columns}
              rows={result.rows}
              rowKey={(row) => row.id}
              onRowClick={(row) => setDialog({ mode: 'edit', customer: row })}
            />
          ))}
        {list.window && <PaginationBar window={list.window} setPage={list.setPage} setPageSize={list.setPageSize} />}
      </div>
      {dialog.mode !== 'closed' && (
        <CustomerDialog
          customer={dialog.mode === 'edit' ? dialog.customer : null}
          onClose={() => setDialog({ mode: 'closed' })}
          onSaved={() => {
            setDialog({ mode: 'closed' });
            list.reload();
          }}
        />
      )}
    </Page>
  );
}
