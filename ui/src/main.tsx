import { loadSettings } from './records/settings';

// The settings are asked for by the smallest script, before anything else
// loads: the core answers while the page fetches and compiles the interface
// (a script of its own), instead of after it.
const firstSettings = loadSettings();
void import('./start').then(({ start }) => start(firstSettings));
