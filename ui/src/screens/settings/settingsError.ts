import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';

/** The toast text for a failed settings save or company creation: a taken prefix in words, else the error text. */
export function settingsErrorText(failure: unknown): string {
  const text = errorText(failure);
  return text === 'prefixInUse' ? t('settings:companies.prefixInUse') : text;
}
