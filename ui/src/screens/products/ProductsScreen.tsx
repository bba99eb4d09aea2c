import { t } from '../../i18n';
import { formatAmount } from '../../records/money';
import { deleteProduct, queryProducts, type Product } from '../../records/products';
import { useSettings } from '../../state/settings';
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
      render: (row) => (
        <div>
          <strong class="bidi">{row.name}</strong>
          {row.description && (
            <div class="muted">
              <span class="bidi">{row.description}</span>
            </div>
          )}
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
