// The real desktop window under Xvfb: first start, window geometry, what it
// shows, and closing it.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  closeWindow,
  buildMigrations,
  databaseFile,
  executable,
  firstReplyProbe,
  freshHome,
  recordedMigrations,
  removeHomes,
  screenshotColours,
  startXvfb,
  waitFor,
  waitForWindow,
  windowProperty,
  type Display,
} from './support';

let display: Display;
beforeAll(async () => {
  display = await startXvfb();
});
afterAll(async () => {
  await display?.stop();
  removeHomes();
});

/** Starts the window; `answered()` is true once it has answered its page's first bridge call. */
function launch(env: Record<string, string>) {
  const child = spawn(executable, [], {
    env: { ...process.env, ...env, LD_PRELOAD: firstReplyProbe, TALLYVANE_FIRST_REPLY_FD: '3' },
    stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout!.on('data', (c: Buffer) => (output += c.toString()));
  child.stderr!.on('data', (c: Buffer) => (output += c.toString()));
  const exited = new Promise<number | null>((done) => child.once('exit', (code) => done(code)));
  let answered = false;
  (child.stdio[3] as NodeJS.ReadableStream).once('data', () => (answered = true));
  return { child, exited, answered: async () => (answered ? true : undefined), output: () => output };
}

describe('the desktop window', () => {
  test('a first start creates the database, answers the page, opens 1280 × 820 and ends with status 0 when closed', async () => {
    const env: Record<string, string> = { ...freshHome(), DISPLAY: display.name };
    const app = launch(env);
    try {
      // The page loaded from the embedded files and the bridge answered it,
      // from a database migrated to this build.
      await waitFor('the first answer', app.answered);
      const versions = await buildMigrations();
      expect(await recordedMigrations(databaseFile(env))).toEqual(versions);
      expect(versions).toEqual(versions.map((_, i) => i + 1));

      const window = await waitForWindow(display.name, 'Tallyvane');
      expect([window.width, window.height]).toEqual([1280, 820]);
      const hints = await windowProperty(display.name, window.id, 'WM_NORMAL_HINTS');
      expect(hints).toContain('program specified minimum size: 1024 by 640');
      expect(hints).not.toContain('maximum size');
      expect(await windowProperty(display.name, window.id, 'WM_WINDOW_ROLE')).toContain('"main"');

      // The interface has drawn itself: far more than a blank surface.
      const shot = join(env.XDG_CACHE_HOME, '..', 'window.png');
      const colours = await waitFor('a drawn window', async () => {
        const n = await screenshotColours(display.name, window.id, shot);
        return n > 20 ? n : undefined;
      });
      expect(colours).toBeGreaterThan(20);

      await closeWindow(display.name, window.id);
      expect(await app.exited).toBe(0);
    } finally {
      app.child.kill('SIGKILL');
    }
  });

  test('a crash of the web view process ends the app with the error text instead of leaving an empty window', async () => {
    const env: Record<string, string> = { ...freshHome(), DISPLAY: display.name };
    const app = launch(env);
    try {
      const webProcess = await waitFor('the web process', async () => {
        const children = readFileSync(`/proc/${app.child.pid}/task/${app.child.pid}/children`, 'utf8').split(' ').filter(Boolean);
        return children.find((pid) => readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces'));
      });
      // Running, not starting: WebKit itself aborts when its helper dies
      // before it has reported in.
      await waitFor('the first answer', app.answered);
      process.kill(Number(webProcess), 'SIGKILL');
      expect(await app.exited, app.output()).toBe(1);
      expect(app.output()).toContain("error while running Tallyvane: the web view's process crashed");
    } finally {
      app.child.kill('SIGKILL');
    }
  });

  test('a display that cannot be opened stops the start with the error text and a failure status', async () => {
    const app = launch({ ...freshHome(), DISPLAY: ':9999' });
    expect(await app.exited).not.toBe(0);
    expect(app.output()).toContain('error while running Tallyvane');
  });

  test('without any display the browser host starts instead and says so', async () => {
    const env: Record<string, string> = { ...freshHome(), DISPLAY: '', WAYLAND_DISPLAY: '' };
    const child = spawn(executable, ['--no-open', '--port', '0'], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout!.on('data', (c: Buffer) => (output += c.toString()));
    child.stderr!.on('data', (c: Buffer) => (output += c.toString()));
    try {
      await waitFor('the serving line', async () => (output.includes('Tallyvane is serving at') ? true : undefined));
      expect(output).toContain('No display is available');
    } finally {
      child.kill('SIGTERM');
    }
  });
});
