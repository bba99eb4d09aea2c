// The backup file, the item template workbook and the item import: the
// core reads and writes the files; these calls hand it a path (the browser
// host's copy of a file picked in the page) or take the contents it produced.
import { call } from '../platform/bridge';
import { base64Blob, pickedPath, pickFile, saveFile, type PickedFile } from '../platform/files';
import { todayDate } from './money';
import type { Period } from './period';

export type ImportErrorReason = 'noDescription' | 'badQuantity' | 'badPrice' | 'noValue';

/** One usable row of an import file; `row` is the file's own 1-based row number. */
export interface ImportItem {
  row: number;
  productId: number | null;
  description: string;
  descriptionArabic: string;
  quantity: number;
  unitPrice: number;
  matchedProduct: boolean;
}

export interface ImportError {
  row: number;
  reason: ImportErrorReason;
}

/** What the preview must tell about how the file was read: decoded as Windows-1256, or cut at `count` rows. */
export interface ImportNotice {
  notice: 'windows1256' | 'rowLimit';
  count?: number;
}

/** Usable rows and rejected rows, each in file order. */
export interface ImportResult {
  items: ImportItem[];
  errors: ImportError[];
  notices?: ImportNotice[];
}

/** Where a backup is read from. */
export type BackupSource = { path: string };

/** Reads an .xlsx or .csv file into items for the company; fails with "unreadable". */
export const importItems = (companyId: number, fileName: string, source: { path: string }) =>
  call<ImportResult>('importItems', { companyId, fileName, ...source });

/** The file the user picked, read by the core under the name the user knows it by. */
export async function importPickedItems(companyId: number, picked: PickedFile): Promise<{ fileName: string; result: ImportResult }> {
  const fileName = 'path' in picked ? baseName(picked.path) : picked.file.name;
  return { fileName, result: await importItems(companyId, fileName, await pickedPath(picked)) };
}

const baseName = (path: string) => path.split(/[\\/]/).pop() ?? path;

/** Writes the template workbook at `path`, or gives its bytes as base64 without one. */
export function itemTemplate(companyId: number, path: string): Promise<null>;
export function itemTemplate(companyId: number): Promise<{ base64: string }>;
export function itemTemplate(companyId: number, path?: string): Promise<{ base64: string } | null> {
  return call('itemTemplate', path === undefined ? { companyId } : { companyId, path });
}

export const templateFileName = 'invoice-items-template.xlsx';
const xlsxType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

/** Asks where to save the template and saves it; false when the user cancelled. */
export function saveItemTemplate(companyId: number): Promise<boolean> {
  return saveFile({
    defaultName: templateFileName,
    filter: { name: 'Excel', extensions: ['xlsx'] },
    writeTo: async (path) => {
      await itemTemplate(companyId, path);
    },
    contents: async () => base64Blob((await itemTemplate(companyId)).base64, xlsxType),
  });
}

/** Writes the whole database as a backup at `path`, or gives its text without one. */
export function exportBackup(path: string): Promise<null>;
export function exportBackup(): Promise<{ text: string }>;
export function exportBackup(path?: string): Promise<{ text: string } | null> {
  return call('exportBackup', path === undefined ? {} : { path });
}

/** Checks a backup; fails with "invalid" when it is not one, or with the file's read error. */
export const openBackup = (source: BackupSource) => call<{ exportedAt: string | null }>('openBackup', source);

/** Replaces every record with the backup's, all or nothing. */
export const restoreBackup = (source: BackupSource) => call<null>('restoreBackup', source);

const backupFilter = { name: 'Tallyvane Backup', extensions: ['json'] };

/** Asks where to save and writes the backup there; false when the user cancelled. */
export function saveBackup(): Promise<boolean> {
  return saveFile({
    defaultName: `invoice-backup-${todayDate()}.json`,
    filter: backupFilter,
    writeTo: async (path) => {
      await exportBackup(path);
    },
    contents: async () => new Blob([(await exportBackup()).text], { type: 'application/json' }),
  });
}

/** Asks for a backup file; null when the user cancelled. */
export async function pickBackup(): Promise<BackupSource | null> {
  const picked: PickedFile | null = await pickFile(backupFilter);
  if (!picked) return null;
  return pickedPath(picked);
}

/** Writes the accountant's workbook of the company's period at `path`, or gives its bytes as base64 without one. */
export function exportInvoicesWorkbook(companyId: number, period: Period, path: string): Promise<null>;
export function exportInvoicesWorkbook(companyId: number, period: Period): Promise<{ base64: string }>;
export function exportInvoicesWorkbook(companyId: number, period: Period, path?: string): Promise<{ base64: string } | null> {
  return call('exportInvoicesWorkbook', {
    companyId,
    ...(period.from ? { from: period.from } : {}),
    ...(period.to ? { to: period.to } : {}),
    ...(path === undefined ? {} : { path }),
  });
}

/** "invoices-2025-01-01-2025-12-31.xlsx"; an open end reads "all". */
export const invoicesWorkbookName = (period: Period) => `invoices-${period.from ?? 'all'}-${period.to ?? 'all'}.xlsx`;

/** Asks where to save and writes the accountant's workbook there; false when the user cancelled. */
export function saveInvoicesWorkbook(companyId: number, period: Period): Promise<boolean> {
  return saveFile({
    defaultName: invoicesWorkbookName(period),
    filter: { name: 'Excel', extensions: ['xlsx'] },
    writeTo: async (path) => {
      await exportInvoicesWorkbook(companyId, period, path);
    },
    contents: async () => base64Blob((await exportInvoicesWorkbook(companyId, period)).base64, xlsxType),
  });
}
