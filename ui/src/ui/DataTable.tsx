import type { ComponentChildren } from 'preact';

export interface Column<Row> {
  key: string;
  header: ComponentChildren;
  align?: 'start' | 'end';
  class?: string;
  render(row: Row): ComponentChildren;
}

interface Props<Row> {
  columns: Column<Row>[];
  rows: readonly Row[];
  rowKey(row: Row): string | number;
  onRowClick?(row: Row): void;
  empty?: ComponentChildren;
}

export function DataTable<Row>({ columns, rows, rowKey, onRowClick, empty }: Props<Row>) {
  if (rows.length === 0 && empty) return <>{empty}</>;
  const cellClass = (column: Column<Row>) =>
    [column.align === 'end' ? 'align-end' : '', column.class ?? ''].filter(Boolean).join(' ') || undefined;
  return (
    <div class="table-wrap">
      <table class="data-table">
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.key} class={cellClass(column)}>
                {column.header}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr
              key={rowKey(row)}
              class={onRowClick ? 'clickable' : undefined}
              onClick={
                onRowClick
                  ? (event) => {
                      // The row's first action stands for the row as what opened a dialog: the
                      // keyboard comes back to it when the dialog closes, not to the page.
                      event.currentTarget.querySelector<HTMLElement>('button, a[href]')?.focus({ preventScroll: true });
                      onRowClick(row);
                    }
                  : undefined
              }
            >
              {columns.map((column) => (
                <td key={column.key} class={cellClass(column)}>
                  {column.render(row)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
