// The items card: one row per line, then Add line, the product picker and
// the item import. Rows are memoised and their handlers stable, so a
// keystroke in one line of a long draft redraws that line and the totals only;
// the lines off screen are not laid out or painted at all (editor.css).
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { useCallback, useEffect, useRef } from 'preact/hooks';
import { currentLanguage, t } from '../../i18n';
import type { DraftItem } from '../../records/invoices';
import { formatAmount, lineTotal } from '../../records/money';
import type { Product } from '../../records/products';
import type { PickerPages } from './usePickerPages';
import { Button } from '../../ui/Button';
import { DecimalField } from '../../ui/fields';
import { SearchPicker } from '../../ui/SearchPicker';
import type { ImportedItem, LineValues } from './draft';

/** The line operations, stable for the life of the editor. */
export interface LineActions {
  change(key: string, changes: LineValues): void;
  remove(key: string): void;
  /** Appends a new line and puts the caret in its description. */
  add(): void;
  addProduct(product: Product): void;
  /** Appends the imported lines to the described ones, or replaces every line. */
  import(imported: readonly ImportedItem[], replace: boolean): void;
}

interface Props {
  items: readonly DraftItem[];
  currency: string;
  products: PickerPages<Product>;
  actions: LineActions;
  error?: string;
  /** The key of a line whose description should take the focus once drawn. */
  focusKey: string | null;
  /** More footer buttons (the item import). */
  extra?: ComponentChildren;
}

export function LineItems({ items, currency, products, actions, error, focusKey, extra }: Props) {
  const body = useRef<HTMLTableSectionElement>(null);
  useEffect(() => {
    if (focusKey) body.current?.querySelector<HTMLInputElement>(`tr[data-key="${focusKey}"] input`)?.focus();
  }, [focusKey]);
  // Removing the only line puts an empty one in its place; the caret goes to its description.
  const focusFirstLine = useRef(false);
  useEffect(() => {
    if (!focusFirstLine.current) return;
    focusFirstLine.current = false;
    body.current?.querySelector<HTMLInputElement>('tr input')?.focus();
  }, [items]);
  // The focus stays where the removed line was: on the remove button of the line after it (before it, for the last).
  const remove = useCallback(
    (key: string, row: HTMLElement) => {
      const neighbour = row.nextElementSibling ?? row.previousElementSibling;
      const button = neighbour?.querySelector<HTMLElement>('.col-remove button');
      if (button) button.focus();
      else focusFirstLine.current = true;
      actions.remove(key);
    },
    [actions],
  );
  const language = currentLanguage();
  const lastKey = items[items.length - 1]?.key;

  return (
    <section class="card">
      <div class="card-header">
        <h2>{t('invoice:items')}</h2>
        {error && <span class="field-error">{error}</span>}
      </div>
      <div class="table-wrap">
        {/* Drawn as grids (see editor.css), so the table's roles are said outright. */}
        <table class="data-table line-items" role="table">
          <thead role="rowgroup">
            <tr role="row">
              <th role="columnheader" class="col-position">#</th>
              <th role="columnheader" class="col-description">{t('invoice:description')}</th>
              <th role="columnheader" class="col-quantity">{t('invoice:quantity')}</th>
              <th role="columnheader" class="col-price">{t('invoice:unitPrice')}</th>
              <th role="columnheader" class="col-total align-end">{t('invoice:lineTotal')}</th>
              <th role="columnheader" class="col-remove" />
            </tr>
          </thead>
          <tbody role="rowgroup" ref={body}>
            {items.map((line, index) => (
              <LineRow
                key={line.key}
                line={line}
                position={index + 1}
                currency={currency}
                language={language}
                last={line.key === lastKey}
                actions={actions}
                onRemove={remove}
              />
            ))}
          </tbody>
        </table>
      </div>
      <div class="line-items-footer">
        <Button icon="plus" onClick={() => actions.add()}>
          {t('invoice:addItem')}
        </Button>
        {products.hasAny && (
          <SearchPicker
            class="product-picker"
            entries={products.entries}
            value={null}
            onQuery={products.search}
            onEnd={products.more}
            searching={products.searching}
            entryKey={(product) => product.id}
            label={(product) => `${(language === 'ar' && product.nameArabic) || product.name} — ${formatAmount(product.unitPrice, currency)}`}
            searchTexts={(product) => [product.name, product.nameArabic, product.description]}
            onChoose={(product) => product && actions.addProduct(product)}
            placeholder={t('invoice:addProduct')}
            noResults={t('common:messages.noResults')}
          />
        )}
        <span class="spacer" />
        {extra}
      </div>
    </section>
  );
}

interface RowProps {
  line: DraftItem;
  position: number;
  currency: string;
  /** The interface language: its texts are drawn in the row. */
  language: string;
  last: boolean;
  actions: LineActions;
  /** Removes the line drawn in `row`. */
  onRemove(key: string, row: HTMLElement): void;
}

const LineRow = memo(function LineRow({ line, position, currency, last, actions, onRemove }: RowProps) {
  const { key } = line;
  return (
    <tr role="row" data-key={key}>
      <td role="cell" class="col-position muted">{position}</td>
      <td role="cell" class="col-description">
        <div class="line-descriptions">
          <input
            type="text"
            class="input"
            dir="auto"
            placeholder={t('invoice:description')}
            aria-label={t('invoice:description')}
            value={line.description}
            onInput={(event) => actions.change(key, { description: event.currentTarget.value })}
          />
          <input
            type="text"
            class="input"
            dir="rtl"
            lang="ar"
            placeholder={t('invoice:descriptionArabic')}
            aria-label={t('invoice:descriptionArabic')}
            value={line.descriptionArabic}
            onInput={(event) => actions.change(key, { descriptionArabic: event.currentTarget.value })}
          />
        </div>
      </td>
      <td role="cell" class="col-quantity">
        <DecimalField aria-label={t('invoice:quantity')} value={line.quantity} onChange={(quantity) => actions.change(key, { quantity })} />
      </td>
      <td role="cell" class="col-price">
        <DecimalField
          aria-label={t('invoice:unitPrice')}
          value={line.unitPrice}
          onChange={(unitPrice) => actions.change(key, { unitPrice })}
          onKeyDown={(event) => {
            // Enter in the last line's price writes the next line.
            if (last && event.key === 'Enter' && !event.isComposing) {
              event.preventDefault();
              actions.add();
            }
          }}
        />
      </td>
      <td role="cell" class="col-total align-end num line-total">{formatAmount(lineTotal(line.quantity, line.unitPrice, currency), currency)}</td>
      <td role="cell" class="col-remove">
        <Button
          variant="ghost"
          size="sm"
          icon="trash"
          title={t('invoice:removeItem')}
          aria-label={t('invoice:removeItem')}
          onClick={(event) => onRemove(key, event.currentTarget.closest('tr')!)}
        />
      </td>
    </tr>
  );
});
