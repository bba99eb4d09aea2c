// The root screen: loading, then the running frame, or the database-error
// screen for the rest of the run when the settings cannot be loaded or the
// file's check after an unclean close finds it damaged.
import { useEffect, useState } from 'preact/hooks';
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { useSettings } from '../state/settings';
import { Frame } from './Frame';
import { useFileCheck } from './useFileCheck';

/** `settingsLoad` is the store's first load, already under way. */
export function Root({ settingsLoad }: { settingsLoad: Promise<void> }) {
  const { loaded } = useSettings();
  const [failure, setFailure] = useState<string | null>(null);
  useEffect(() => {
    settingsLoad.catch((error: unknown) => setFailure(errorText(error)));
  }, [settingsLoad]);
  const check = useFileCheck(loaded);
  const shownFailure = failure ?? check.failure;

  if (shownFailure !== null)
    return (
      <div class="center-screen">
        <strong>{t('common:messages.dbError')}</strong>
        <code>{shownFailure}</code>
      </div>
    );
  if (!loaded) return <div class="center-screen">{t('common:messages.loading')}</div>;
  return (
    <>
      <Frame />
      {check.checking && (
        <div class="file-check-notice" role="status">
          {t('common:messages.checkingFile')}
        </div>
      )}
    </>
  );
}
