// What an item import would add, before anything reaches the editor: the
// usable rows as a table, the rejected rows with their reasons, and, when
// the editor already holds lines, whether to add to them or replace them.
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import { formatAmount, formatCount, formatQuantity, lineTotal } from '../records/money';
import type { ImportItem, ImportResult } from '../records/exchange';
import { Button } from '../ui/Button';
import { UserText } from '../ui/cells';
import { DataTable, type Column } from '../ui/DataTable';
import { Modal } from '../ui/Modal';
import { toast } from '../ui/toasts';
import { useUniqueId } from '../ui/useUniqueId';
import './exchange.css';

interface Props {
  fileName: string;
  result: ImportResult;
  currency: string;
  /** The editor holds at least one non-blank line. */
  hasLines: boolean;
  onConfirm(replace: boolean): void;
  onClose(): void;
}

export function ImportPreviewDialog({ fileName, result, currency, hasLines, onConfirm, onClose }: Props) {
  const [replace, setReplace] = useState(false);
  const count = result.items.length;

  const formId = useUniqueId();
  const confirm = (event: Event) => {
    event.preventDefault();
    if (count === 0) return;
    onConfirm(replace);
    toast.success(t('invoice:import.done', { count: formatCount(count) }));
    onClose();
  };

  return (
    <Modal
      title={t('invoice:import.title')}
      size="lg"
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" icon="check" type="submit" form={formId} disabled={count === 0}>
            {t('invoice:import.confirm', { count: formatCount(count) })}
          </Button>
        </>
      }
    >
      <div class="import-summary">
        <span class="muted import-file" dir="ltr">
          {fileName}
        </span>
        <span class="import-badges">
          <span class="badge badge-paid">{t('invoice:import.ready', { count: formatCount(count) })}</span>
          {result.errors.length > 0 && (
            <span class="badge badge-overdue">{t('invoice:import.skipped', { count: formatCount(result.errors.length) })}</span>
          )}
        </span>
      </div>
      {(result.notices ?? []).map((notice) => (
        <p key={notice.notice} class="import-notice" role="status">
          {t(`invoice:import.notices.${notice.notice}`, { count: notice.count ?? 0 })}
        </p>
      ))}
      {count === 0 ? (
        <p class="import-empty muted">{t('invoice:import.noRows')}</p>
      ) : (
        // Scrolls on its own: reachable by the keyboard and named for it.
        <div class="import-table" role="region" aria-label={t('invoice:import.itemsLabel')} tabIndex={0}>
          <DataTable columns={itemColumns(currency)} rows={result.items} rowKey={(item) => item.row} />
        </div>
      )}
      {result.errors.length > 0 && (
        <ul class="import-errors">
          {result.errors.map((error) => (
            <li key={error.row}>
              <strong>{t('invoice:import.rowNumber', { row: error.row })}</strong>: {t(`invoice:import.errors.${error.reason}`)}
            </li>
          ))}
        </ul>
      )}
      {/* Enter on a choice imports, as the dialog's one primary action. */}
      <form id={formId} onSubmit={confirm} noValidate>
        {hasLines && count > 0 && (
          <div class="import-choice" role="radiogroup">
            <ChoiceCard checked={!replace} label={t('invoice:import.append')} onSelect={() => setReplace(false)} />
            <ChoiceCard checked={replace} label={t('invoice:import.replace')} onSelect={() => setReplace(true)} />
          </div>
        )}
      </form>
    </Modal>
  );
}

function ChoiceCard({ checked, label, onSelect }: { checked: boolean; label: string; onSelect(): void }) {
  return (
    <label class={`import-choice-card${checked ? ' selected' : ''}`}>
      <input type="radio" name="import-mode" checked={checked} onChange={onSelect} />
      <span>{label}</span>
    </label>
  );
}

function itemColumns(currency: string): Column<ImportItem>[] {
  return [
    { key: 'row', header: t('invoice:import.row'), class: 'muted', render: (item) => item.row },
    {
      key: 'description',
      header: t('invoice:description'),
      class: 'col-text',
      render: (item) => (
        <div class="import-description">
          {item.description && <UserText>{item.description}</UserText>}
          {item.descriptionArabic && (
            <div class="muted" lang="ar">
              <UserText>{item.descriptionArabic}</UserText>
            </div>
          )}
          {item.matchedProduct && <span class="badge badge-sent">{t('invoice:import.matchedProduct')}</span>}
        </div>
      ),
    },
    { key: 'quantity', header: t('invoice:quantity'), align: 'end', render: (item) => <span class="num nowrap">{formatQuantity(item.quantity)}</span> },
    { key: 'unitPrice', header: t('invoice:unitPrice'), align: 'end', render: (item) => <span class="num nowrap">{formatAmount(item.unitPrice, currency)}</span> },
    {
      key: 'lineTotal',
      header: t('invoice:lineTotal'),
      align: 'end',
      render: (item) => <span class="num nowrap">{formatAmount(lineTotal(item.quantity, item.unitPrice, currency), currency)}</span>,
    },
  ];
}
