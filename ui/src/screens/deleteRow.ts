// Deleting a row of a list screen: refused at once when the row says so,
// otherwise asked first, and the outcome toasted.
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { confirmAction } from '../platform/host';
import { toast } from '../ui/toasts';

export interface RowDeletion<Row> {
  /** The question asked before deleting. */
  question(row: Row): string;
  /** Why the row may not be deleted, when the row alone tells; null when it may be. */
  refusal?(row: Row): string | null;
  /** Deletes the row; resolves to why the core kept it, or null once it is gone. */
  remove(row: Row): Promise<string | null>;
}

/** Resolves true when the core was asked, so the list should be read again. */
export async function deleteRow<Row>(deletion: RowDeletion<Row>, row: Row): Promise<boolean> {
  const refusal = deletion.refusal?.(row);
  if (refusal) {
    toast.error(refusal);
    return false;
  }
  if (!(await confirmAction(deletion.question(row)))) return false;
  try {
    const kept = await deletion.remove(row);
    if (kept) toast.error(kept);
    else toast.success(t('common:messages.deleted'));
  } catch (failure) {
    toast.error(errorText(failure));
  }
  return true;
}
