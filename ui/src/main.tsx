import { render } from 'preact';
import '../styles/fonts.css';
import '../styles/app.css';
import { coreSettingsBackend } from './state/settingsBackend';
import { load, setSettingsBackend } from './state/settings';

setSettingsBackend(coreSettingsBackend);
// The settings are asked for first, from a small script of their own: the core
// answers while the page fetches and compiles the screens (the second script),
// instead of after it.
const settingsLoad = load();
void import('./app/Root').then(({ Root }) => render(<Root settingsLoad={settingsLoad} />, document.getElementById('root')!));
