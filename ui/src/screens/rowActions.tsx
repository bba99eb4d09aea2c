import { t } from '../i18n';
import type { Column } from '../ui/DataTable';
import { Button } from '../ui/Button';

/**
 * The last column of a list: edit and delete buttons that leave the row's own click alone.
 * Rows that `editable` refuses have no edit button.
 */
export function rowActions<Row>(onEdit: (row: Row) => void, onDelete: (row: Row) => void, editable?: (row: Row) => boolean): Column<Row> {
  return {
    key: 'actions',
    header: '',
    class: 'actions-cell',
    render: (row) => (
      <div class="row-actions" onClick={(event) => event.stopPropagation()}>
        {(editable?.(row) ?? true) && (
          <Button variant="ghost" size="sm" icon="edit" title={t('common:actions.edit')} aria-label={t('common:actions.edit')} onClick={() => onEdit(row)}>
            <span class="btn-label">{t('common:actions.edit')}</span>
          </Button>
        )}
        <Button variant="ghost" size="sm" icon="trash" title={t('common:actions.delete')} aria-label={t('common:actions.delete')} onClick={() => onDelete(row)}>
          <span class="btn-label">{t('common:actions.delete')}</span>
        </Button>
      </div>
    ),
  };
}
