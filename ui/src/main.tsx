import { render } from 'preact';
import '../styles/fonts.css';
import '../styles/app.css';
import { Root } from './app/Root';
import { coreSettingsBackend } from './state/settingsBackend';
import { load, setSettingsBackend } from './state/settings';

setSettingsBackend(coreSettingsBackend);
// Asked before the first render: the core opens the database while the page
// lays out its first screen, instead of after it.
const settingsLoad = load();
render(<Root settingsLoad={settingsLoad} />, document.getElementById('root')!);
