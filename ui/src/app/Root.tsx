// The root screen: loading, then the running frame, or the database-error
// screen for the rest of the run when the first operations fail.
import { useEffect, useState } from 'preact/hooks';
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { loadSettings, type AppSettings } from '../records/settings';
import { listCompanies, type CompanySummary } from '../records/companies';
import { Placeholder } from './Placeholder';
import './root.css';

type State =
  | { phase: 'loading' }
  | { phase: 'failed'; error: string }
  | { phase: 'running'; settings: AppSettings; companies: CompanySummary[] };

export function Root() {
  const [state, setState] = useState<State>({ phase: 'loading' });
  useEffect(() => {
    Promise.all([loadSettings(), listCompanies()]).then(
      ([settings, companies]) => setState({ phase: 'running', settings, companies }),
      (failure) => setState({ phase: 'failed', error: errorText(failure) }),
    );
  }, []);

  if (state.phase === 'loading') return <div class="center-screen">{t('common:messages.loading')}</div>;
  if (state.phase === 'failed')
    return (
      <div class="center-screen">
        <strong>{t('common:messages.dbError')}</strong>
        <code>{state.error}</code>
      </div>
    );
  return <Placeholder settings={state.settings} companies={state.companies} />;
}
