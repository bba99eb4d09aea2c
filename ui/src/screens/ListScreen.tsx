import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { navigate } from '../state/router';
import { t } from '../i18n';
import type { PageRequest, PageResult } from '../records/page';
import { Button } from '../ui/Button';
import { DataTable, type Column } from '../ui/DataTable';
import { EmptyState } from '../ui/EmptyState';
import { focusRowAt } from '../ui/focusRow';
import { SelectField, type SelectOption } from '../ui/fields';
import { Page } from '../ui/Page';
import { PaginationBar } from '../ui/PaginationBar';
import { SearchBox } from '../ui/SearchBox';
import { deleteRow, type RowDeletion } from './deleteRow';
import { rowActions, type RowAction } from './rowActions';
import { useListQuery } from './useListQuery';

/** The texts of a list screen that name its kind of record. */
export interface ListTexts {
  title: string;
  add: string;
  searchPlaceholder: string;
  empty: string;
  emptyHint: string;
}

/** A status drop-down beside the search; the empty value shows every status. */
export interface StatusFilter<Status extends string> {
  placeholder: string;
  options: ReadonlyArray<SelectOption & { value: Status }>;
  /** The drop-down's width in pixels. */
  width: number;
}

/**
 * How a record is opened. Records edited in a dialog draw it above the list; documents have
 * their own screens: a view, an editor (absent where the record may not be edited) and a new one.
 */
export type Opening<Row> =
  | { dialog(row: Row | null, close: () => void, saved: () => void): ComponentChildren }
  | { view(row: Row): string; edit(row: Row): string | null; add: string };

interface Props<Row extends { id: number }, Status extends string> {
  /** Names the remembered page size of the list. */
  listName: string;
  /** `status` is the status filter's value, "" for every status. */
  query(companyId: number, request: PageRequest, status: Status | ''): Promise<PageResult<Row>>;
  texts: ListTexts;
  /** The record's own columns; the edit and delete buttons follow them. */
  columns: Column<Row>[];
  deletion: RowDeletion<Row>;
  opening: Opening<Row>;
  statusFilter?: StatusFilter<Status>;
  /** Buttons of the list's own before each row's edit and delete. */
  actions?: readonly RowAction<Row>[];
}

/**
 * A searched, paged list of one kind of record: a row click opens the record,
 * its edit button edits it, its delete button asks first.
 */
export function ListScreen<Row extends { id: number }, Status extends string = never>({
  listName,
  query,
  texts,
  columns,
  deletion,
  opening,
  statusFilter,
  actions,
}: Props<Row, Status>) {
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<Status | ''>('');
  // Null while closed; holds a null row while adding.
  const [open, setOpen] = useState<{ row: Row | null } | null>(null);
  const list = useListQuery((companyId, request) => query(companyId, request, status), listName, search, [status]);

  const paths = 'view' in opening ? opening : null;
  const show = (row: Row) => (paths ? navigate(paths.view(row)) : setOpen({ row }));
  const edit = (row: Row) => {
    const path = paths ? paths.edit(row) : null;
    if (path) navigate(path);
    else setOpen({ row });
  };
  const card = useRef<HTMLDivElement>(null);
  // The place of a deleted row, for the keyboard to stay there once the list is read again.
  const removedAt = useRef<number | null>(null);
  const remove = async (row: Row) => {
    const index = list.result?.rows.indexOf(row) ?? 0;
    if (await deleteRow(deletion, row)) {
      removedAt.current = index;
      list.reload();
    }
  };
  useEffect(() => {
    if (removedAt.current === null) return;
    focusRowAt(card.current, removedAt.current, card.current?.querySelector('input') ?? null);
    removedAt.current = null;
  }, [list.result]);
  const add = () => (paths ? navigate(paths.add) : setOpen({ row: null }));
  const close = () => setOpen(null);
  const editable = paths ? (row: Row) => paths.edit(row) !== null : undefined;
  const { result } = list;
  return (
    <Page
      title={texts.title}
      actions={
        <Button variant="primary" icon="plus" onClick={add}>
          {texts.add}
        </Button>
      }
    >
      <div class="card list-card" ref={card}>
        <div class="card-header">
          <SearchBox value={search} onChange={setSearch} placeholder={texts.searchPlaceholder} />
          {statusFilter && (
            <SelectField
              class="status-filter"
              style={{ width: `${statusFilter.width}px` }}
              aria-label={t('common:labels.status')}
              placeholder={statusFilter.placeholder}
              options={statusFilter.options}
              value={status}
              // The drop-down offers only the filter's own statuses.
              onChange={(value) => setStatus(value as Status | '')}
            />
          )}
        </div>
        {result &&
          (result.totalAll === 0 ? (
            <EmptyState title={texts.empty} hint={texts.emptyHint} actionLabel={texts.add} onAction={add} />
          ) : result.total === 0 ? (
            <p class="no-results muted">{t('common:messages.noResults')}</p>
          ) : (
            <DataTable
              columns={[...columns, rowActions(edit, (row) => void remove(row), editable, actions)]}
              rows={result.rows}
              rowKey={(row) => row.id}
              onRowClick={show}
            />
          ))}
        {list.window && <PaginationBar window={list.window} setPage={list.setPage} setPageSize={list.setPageSize} />}
      </div>
      {open &&
        'dialog' in opening &&
        opening.dialog(open.row, close, () => {
          close();
          list.reload();
        })}
    </Page>
  );
}
