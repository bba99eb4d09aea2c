// The interface: the settings store, its first load and the frame.
import { render } from 'preact';
import '../styles/fonts.css';
import '../styles/app.css';
import { Root } from './app/Root';
import type { AppSettings } from './records/settings';
import { coreSettingsBackend } from './state/settingsBackend';
import { load, setSettingsBackend } from './state/settings';

/** Draws the interface; `firstSettings` is the settings' reading, already under way. */
export function start(firstSettings: Promise<AppSettings>): void {
  setSettingsBackend(coreSettingsBackend);
  render(<Root settingsLoad={load(firstSettings)} />, document.getElementById('root')!);
}
