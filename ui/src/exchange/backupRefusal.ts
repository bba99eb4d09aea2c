// A restore the core refused: which row and field of the backup are at
// fault and why, told in the interface language with the assurance that
// nothing was changed.
import { t, type KeysOf } from '../i18n';

type TableName = KeysOf<'settings', 'backup.tables'>;
type Reason = KeysOf<'settings', 'backup.reasons'>;

/** The core's description of the fault (see its "backupRefused" text). */
export interface BackupFault {
  table: TableName;
  row: number;
  id?: number;
  field: string;
  reason: Reason;
  detail: string;
}

const prefix = 'backupRefused ';

/** The fault a failure message describes, or null for any other message. */
export function backupFault(message: string): BackupFault | null {
  if (!message.startsWith(prefix)) return null;
  try {
    return JSON.parse(message.slice(prefix.length)) as BackupFault;
  } catch {
    return null;
  }
}

// Codes, numbers and names read left to right inside a sentence of either direction.
const isolate = (text: string | number) => `\u2068${text}\u2069`;

/** The sentence the user reads for a refused restore. */
export function backupRefusalText(fault: BackupFault): string {
  const table = t(`settings:backup.tables.${fault.table}`);
  const row = isolate(fault.row);
  const id = fault.id === undefined ? '' : isolate(fault.id);
  const place =
    fault.row === 0
      ? t('settings:backup.refusedId', { table, id })
      : fault.id === undefined
        ? t('settings:backup.refusedRow', { table, row })
        : t('settings:backup.refusedRowId', { table, row, id });
  const reason = t(`settings:backup.reasons.${fault.reason}`, { detail: isolate(fault.detail) });
  return t('settings:backup.refused', { place, field: isolate(fault.field), reason });
}
