import { t } from '../i18n';

/** The text to show for any failure: its message, itself when a text, else a generic text. */
export function errorText(failure: unknown): string {
  if (failure instanceof Error && failure.message) return failure.message;
  if (typeof failure === 'object' && failure !== null && typeof (failure as { message?: unknown }).message === 'string')
    return (failure as { message: string }).message;
  if (typeof failure === 'string') return failure;
  return t('common:messages.error');
}
