import { t } from '../../i18n';
import { formatAmount } from '../../records/money';
import { deleteProduct, queryProducts, type Product } from '../../records/products';
import { useSettings } from '../../state/settings';
import { UserText } from '../../ui/cells';
import type { Column } from '../../ui/DataTable';
import type { RowDeletion } from '../deleteRow';
import { ListScreen } from '../ListScreen';
import { ProductDialog } from './ProductDialog';

// Document lines keep their own copy of a product, so the core never refuses.
const deletion: RowDeletion<Product> = {
  question: (product) => t('product:confirmDelete', { name: product.name }),
  remove: (product) => deleteProduct(product.id),
};

export function ProductsScreen() {
  const { settings } = useSettings();
  const columns: Column<Product>[] = [
    {
      key: 'name',
      header: t('common:labels.name'),
      class: 'col-text',
      render: (row) => (
        <>
          <UserText strong>{row.name}</UserText>
          {row.description && (
            <div class="muted">
              <UserText>{row.description}</UserText>
            </div>
          )}
        </>
      ),
    },
    { key: 'nameArabic', header: t('common:labels.nameArabic'), class: 'col-text', render: (row) => <UserText>{row.nameArabic}</UserText> },
    { key: 'unit', header: t('product:unit'), render: (row) => <UserText>{row.unit}</UserText> },
    {
      key: 'unitPrice',
      header: t('product:unitPrice'),
      align: 'end',
      render: (row) => <span class="num nowrap">{formatAmount(row.unitPrice, settings.defaultCurrency)}</span>,
    },
  ];

  return (
    <ListScreen
      listName="products"
      query={queryProducts}
      texts={{
        title: t('product:title'),
        add: t('product:add'),
        searchPlaceholder: t('product:searchPlaceholder'),
        empty: t('product:empty'),
        emptyHint: t('product:emptyHint'),
      }}
      columns={columns}
      deletion={deletion}
      opening={{ dialog: (product, close, saved) => <ProductDialog product={product} onClose={close} onSaved={saved} /> }}
    />
  );
}
