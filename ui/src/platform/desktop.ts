// The desktop window's own operations: native file dialogs, printing to a
// PDF file, and the file commands for paths those dialogs return. Only the
// desktop adapter calls these; the browser host answers them with an error.
import { call } from './bridge';

/** One entry of a file dialog's type list: "Backups" with ["json"]. */
export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenOptions {
  title?: string;
  /** A folder to open in, or a file to open its folder with it selected. */
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
  filters?: FileFilter[];
}

/** The chosen path (paths with `multiple`), or null when cancelled. */
export function chooseOpenPath(options: OpenOptions & { multiple: true }): Promise<string[] | null>;
export function chooseOpenPath(options?: OpenOptions): Promise<string | null>;
export function chooseOpenPath(options: OpenOptions = {}): Promise<string | string[] | null> {
  return call('dialogOpen', { ...options });
}

/** The chosen path, or null when cancelled; `defaultPath` may be a bare file name. */
export function chooseSavePath(options: { title?: string; defaultPath?: string; filters?: FileFilter[] } = {}): Promise<string | null> {
  return call('dialogSave', { ...options });
}

/** Writes the page as it is now to a PDF file, on the paper of its page rule. */
export async function printToPdf(path: string): Promise<void> {
  await call('printToPdf', { path });
}

export async function writeBackupFile(path: string, contents: string): Promise<void> {
  await call('write_backup_file', { path, contents });
}

export function readBackupFile(path: string): Promise<string> {
  return call('read_backup_file', { path });
}

export async function writeBinaryFile(path: string, contents: Uint8Array): Promise<void> {
  await call('write_binary_file', { path, contents: Array.from(contents) });
}
