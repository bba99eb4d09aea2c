import { t, type TranslationKey } from '../i18n';

/**
 * The core's refusals that the interface cannot prevent by checking first, in the user's words.
 * Refusals a screen shows under a field of its own ("numberInUse") stay as they are, for it to claim.
 */
const refusals: Record<string, TranslationKey> = {
  currencyLocked: 'invoice:errors.currencyLocked',
};

/** The text to show for any failure: its message, itself when a text, else a generic text; known refusals translated. */
export function errorText(failure: unknown): string {
  const text = failureText(failure);
  const known = Object.hasOwn(refusals, text) ? refusals[text] : undefined;
  return known ? t(known) : text;
}

function failureText(failure: unknown): string {
  if (failure instanceof Error && failure.message) return failure.message;
  if (typeof failure === 'object' && failure !== null && typeof (failure as { message?: unknown }).message === 'string')
    return (failure as { message: string }).message;
  if (typeof failure === 'string') return failure;
  return t('common:messages.error');
}
