import { useEffect } from 'preact/hooks';
import { useSettings } from '../state/settings';
import { ConfirmHost } from '../ui/ConfirmHost';
import { Toasts } from '../ui/Toasts';
import { navigate, useLocation } from '../state/router';
import { resolveRoute, routes } from './routes';
import { Sidebar } from './Sidebar';

/**
 * The running frame: sidebar, main area and toast area. The screen is keyed
 * by the active company's id, so switching company draws it anew.
 */
export function Frame() {
  const { settings } = useSettings();
  const { path } = useLocation();
  const match = resolveRoute(path);
  useEffect(() => {
    // An unknown path is replaced by the dashboard and leaves no history entry.
    if (!match) navigate('/', { replace: true });
  }, [match === null]);
  const { route, params } = match ?? { route: routes[0], params: {} };
  return (
    <div class="frame" data-testid="frame">
      <Sidebar />
      <main class="main-area">
        <div class="screen" key={settings.activeCompanyId}>
          {route.render(params)}
        </div>
      </main>
      <Toasts />
      <ConfirmHost />
    </div>
  );
}
