import { t } from '../i18n';
import { Button } from './Button';
import type { IconName } from './Icon';
import { pageNumbers, pageSizes, type PageWindow } from './pagination';

interface Props {
  window: PageWindow;
  setPage(page: number): void;
  setPageSize(size: number): void;
}

const thousands = (value: number) => value.toLocaleString('en-US');

/** First, previous, next or last page: an icon named by its label. */
function StepButton({ icon, label, disabled, onClick }: { icon: IconName; label: string; disabled: boolean; onClick(): void }) {
  return <Button variant="ghost" size="sm" icon={icon} title={label} aria-label={label} disabled={disabled} onClick={onClick} />;
}

/** The bar under a list; hidden while the list holds 10 rows or fewer. */
export function PaginationBar({ window: view, setPage, setPageSize }: Props) {
  const { total, page, pageCount, from, to, pageSize } = view;
  if (total <= 10) return null;
  return (
    <nav class="pagination no-print" aria-label={t('common:pagination.label')}>
      <span class="pagination-info">
        {t('common:pagination.showing', { from: thousands(from), to: thousands(to), total: thousands(total) })}
      </span>
      <label class="pagination-size">
        <span>{t('common:pagination.rowsPerPage')}</span>
        <select class="select" value={String(pageSize)} onChange={(event) => setPageSize(Number(event.currentTarget.value))}>
          {pageSizes.map((size) => (
            <option key={size} value={String(size)}>
              {size}
            </option>
          ))}
        </select>
      </label>
      {pageCount > 1 && (
        <div class="pagination-pages">
          <StepButton icon="first" label={t('common:pagination.first')} disabled={page <= 1} onClick={() => setPage(1)} />
          <StepButton icon="back" label={t('common:pagination.previous')} disabled={page <= 1} onClick={() => setPage(page - 1)} />
          {pageNumbers(pageCount, page).map((item, index) =>
            item === 'gap' ? (
              <span key={`gap-${index}`} class="pagination-gap" aria-hidden="true">
                …
              </span>
            ) : (
              <button
                key={item}
                type="button"
                class={item === page ? 'page-number current' : 'page-number'}
                aria-current={item === page ? 'page' : undefined}
                aria-label={t('common:pagination.page', { page: item })}
                onClick={() => setPage(item)}
              >
                {item}
              </button>
            ),
          )}
          <StepButton icon="next" label={t('common:pagination.next')} disabled={page >= pageCount} onClick={() => setPage(page + 1)} />
          <StepButton icon="last" label={t('common:pagination.last')} disabled={page >= pageCount} onClick={() => setPage(pageCount)} />
        </div>
      )}
    </nav>
  );
}
