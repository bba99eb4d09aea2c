import { useState } from 'preact/hooks';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { confirmAction } from '../../platform/host';
import { formatAmount } from '../../records/money';
import { deleteProduct, queryProducts, type Product } from '../../records/products';
import { useSettings } from '../../state/settings';
import { Button } from '../../ui/Button';
import { DataTable, type Column } from '../../ui/DataTable';
import { EmptyState } from '../../ui/EmptyState';
import { Page } from '../../ui/Page';
import { PaginationBar } from '../../ui/PaginationBar';
import { SearchBox } from '../../ui/SearchBox';
import { toast } from '../../ui/toasts';
import { useListQuery } from '../useListQuery';
import { ProductDialog } from './ProductDialog';

type DialogState = { mode: 'closed' } | { mode: 'add' } | { mode: 'edit'; product: Product };

export function ProductsScreen() {
  const { settings } = useSettings();
  const [search, setSearch] = useState('');
  const [dialog, setDialog] = useState<DialogState>({ mode: 'closed' });
  const list = useListQuery(queryProducts, 'products', search);

  const remove = async (product: Product) => {
    if (!(await confirmAction(t('product:confirmDelete', { name: product.name })))) return;
    try {
      await deleteProduct(product.id);
      toast.success(t('common:messages.deleted'));
    } catch (failure) {
      toast.error(errorText(failure));
    }
    list.reload();
  };

  const columns: Column<Product>[] = [
    {
      key: 'name',
      header: t('common:labels.name'),
      render: (row) => (
        <div class="bidi">
          <strong>{row.name}</strong>
          {row.description && <div class="muted cell-note" dir="auto">{row.description}</div>}
        </div>
      ),
    },
    { key: 'nameArabic', header: t('common:labels.nameArabic'), render: (row) => <span dir="rtl" lang="ar">{row.nameArabic}</span> },
    { key: 'unit', header: t('product:unit'), render: (row) => row.unit },
    {
      key: 'unitPrice',
      header: t('product:unitPrice'),
      align: 'end',
      render: (row) => <span class="num">{formatAmount(row.unitPrice, settings.defaultCurrency)}</span>,
    },
    {
      key: 'actions',
      header: '',
      class: 'actions-cell',
      render: (row) => (
        <div class="row-actions" onClick={(event) => event.stopPropagation()}>
          <Button variant="ghost" size="sm" icon="edit" title={t('common:actions.edit')} aria-label={t('common:actions.edit')} onClick={() => setDialog({ mode: 'edit', product: row })}>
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
      title={t('product:title')}
      actions={
        <Button variant="primary" icon="plus" onClick={openAdd}>
          {t('product:add')}
        </Button>
      }
    >
      <div class="card list-card">
        <div class="card-header">
          <SearchBox value={search} onChange={setSearch} placeholder={t('product:searchPlaceholder')} />
        </div>
        {result &&
          (result.totalAll === 0 ? (
            <EmptyState title={t('product:empty')} hint={t('product:emptyHint')} actionLabel={t('product:add')} onAction={openAdd} />
          ) : result.total === 0 ? (
            <p class="no-results muted">{t('common:messages.noResults')}</p>
          ) : (
            <DataTable columns={columns} rows={result.rows} rowKey={(row) => row.id} onRowClick={(row) => setDialog({ mode: 'edit', product: row })} />
          ))}
        {list.window && <PaginationBar window={list.window} setPage={list.setPage} setPageSize={list.setPageSize} />}
      </div>
      {dialog.mode !== 'closed' && (
        <ProductDialog
          product={dialog.mode === 'edit' ? dialog.product : null}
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
