import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import type { PageRequest, PageResult } from '../records/page';
import { Button } from '../ui/Button';
import { DataTable, type Column } from '../ui/DataTable';
import { EmptyState } from '../ui/EmptyState';
import { Page } from '../ui/Page';
import { PaginationBar } from '../ui/PaginationBar';
import { SearchBox } from '../ui/SearchBox';
import { deleteRow, type RowDeletion } from './deleteRow';
import { rowActions } from './rowActions';
import { useListQuery } from './useListQuery';

/** The texts of a list screen that name its kind of record. */
export interface ListTexts {
  title: string;
  add: string;
  searchPlaceholder: string;
  empty: string;
  emptyHint: string;
}

interface Props<Row extends { id: number }> {
  /** Names the remembered page size of the list. */
  listName: string;
  query(companyId: number, request: PageRequest): Promise<PageResult<Row>>;
  texts: ListTexts;
  /** The record's own columns; the edit and delete buttons follow them. */
  columns: Column<Row>[];
  deletion: RowDeletion<Row>;
  /** The add (row null) or edit dialog; `saved` closes it and reads the list again. */
  dialog(row: Row | null, close: () => void, saved: () => void): ComponentChildren;
}

/**
 * A searched, paged list of one kind of record: a row click or its edit button
 * opens the record's dialog, its delete button asks first.
 */
export function ListScreen<Row extends { id: number }>({ listName, query, texts, columns, deletion, dialog }: Props<Row>) {
  const [search, setSearch] = useState('');
  // Null while closed; holds a null row while adding.
  const [open, setOpen] = useState<{ row: Row | null } | null>(null);
  const list = useListQuery(query, listName, search);

  const edit = (row: Row) => setOpen({ row });
  const remove = async (row: Row) => {
    if (await deleteRow(deletion, row)) list.reload();
  };
  const openAdd = () => setOpen({ row: null });
  const close = () => setOpen(null);
  const { result } = list;
  return (
    <Page
      title={texts.title}
      actions={
        <Button variant="primary" icon="plus" onClick={openAdd}>
          {texts.add}
        </Button>
      }
    >
      <div class="card list-card">
        <div class="card-header">
          <SearchBox value={search} onChange={setSearch} placeholder={texts.searchPlaceholder} />
        </div>
        {result &&
          (result.totalAll === 0 ? (
            <EmptyState title={texts.empty} hint={texts.emptyHint} actionLabel={texts.add} onAction={openAdd} />
          ) : result.total === 0 ? (
            <p class="no-results muted">{t('common:messages.noResults')}</p>
          ) : (
            <DataTable
              columns={[...columns, rowActions(edit, (row) => void remove(row))]}
              rows={result.rows}
              rowKey={(row) => row.id}
              onRowClick={edit}
            />
          ))}
        {list.window && <PaginationBar window={list.window} setPage={list.setPage} setPageSize={list.setPageSize} />}
      </div>
      {open &&
        dialog(open.row, close, () => {
          close();
          list.reload();
        })}
    </Page>
  );
}
