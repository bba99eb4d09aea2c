import { t } from '../i18n';
import type { Column } from '../ui/DataTable';
import { Button } from '../ui/Button';
import type { IconName } from '../ui/Icon';

/** A button of a row of its own kind, before edit and delete. */
export interface RowAction<Row> {
  icon: IconName;
  label: string;
  run(row: Row): void;
}

/**
 * The last column of a list: the list's own actions, then edit and delete, all compact buttons
 * named and with tooltips, that leave the row's own click alone. Rows that `editable` refuses have
 * no edit button.
 */
export function rowActions<Row>(
  onEdit: (row: Row) => void,
  onDelete: (row: Row) => void,
  editable?: (row: Row) => boolean,
  extra: readonly RowAction<Row>[] = [],
): Column<Row> {
  return {
    key: 'actions',
    header: '',
    class: 'actions-cell',
    render: (row) => (
      <div class="row-actions" onClick={(event) => event.stopPropagation()}>
        {extra.map((action) => (
          <Button key={action.label} variant="ghost" size="sm" icon={action.icon} title={action.label} aria-label={action.label} onClick={() => action.run(row)} />
        ))}
        {(editable?.(row) ?? true) && (
          <Button variant="ghost" size="sm" icon="edit" title={t('common:actions.edit')} aria-label={t('common:actions.edit')} onClick={() => onEdit(row)} />
        )}
        <Button variant="ghost" size="sm" icon="trash" title={t('common:actions.delete')} aria-label={t('common:actions.delete')} onClick={() => onDelete(row)} />
      </div>
    ),
  };
}
