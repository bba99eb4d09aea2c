import { render } from 'preact';
import '../styles/fonts.css';
import '../styles/app.css';
import { Root } from './app/Root';
import { coreSettingsBackend } from './state/settingsBackend';
import { setSettingsBackend } from './state/settings';

setSettingsBackend(coreSettingsBackend);
render(<Root />, document.getElementById('root')!);
