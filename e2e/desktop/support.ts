// The desktop window under a private Xvfb: starting the app or WebKitWebDriver
// on it, finding and closing windows, screenshots, and the database check.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { bridgeTransport, serve } from '../support/app';

const run = promisify(execFile);

export const executable = process.env.TALLYVANE_EXE ?? resolve(__dirname, '../../build/tallyvane');
export const inputTool = resolve(__dirname, '../../build/tests/x11_input');
/** Preloaded into a window, it writes a line to $TALLYVANE_FIRST_REPLY_FD as the first reply to its page leaves. */
export const firstReplyProbe = join(dirname(executable), 'bench', 'first_reply_probe.so');

export async function waitFor<T>(what: string, probe: () => Promise<T | undefined>, timeoutMs = 60_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

export interface Display {
  name: string;
  stop(): Promise<void>;
}

/** Starts Xvfb on a free display number (it reports the number itself). */
export async function startXvfb(): Promise<Display> {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise<string>((done, fail) => {
    let text = '';
    server.stdio[3]!.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) done(text.trim());
    });
    server.once('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)));
  });
  return { name: `:${number}`, stop: () => stopProcess(server) };
}

export function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

const homes: string[] = [];

/** A private folder for each XDG base folder the app uses; see removeHomes. */
export function freshHome(): Record<string, string> {
  const home = mkdtempSync(join(tmpdir(), 'tallyvane-desktop-'));
  homes.push(home);
  return {
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
  };
}

/** Removes every folder freshHome made. */
export function removeHomes(): void {
  for (const home of homes.splice(0)) rmSync(home, { recursive: true, force: true });
}

export function databaseFile(env: Record<string, string>): string {
  return join(env.XDG_CONFIG_HOME, 'com.tallyvane.app', 'invoice.db');
}

let allMigrations: Promise<number[]> | undefined;

/**
 * Every migration version this build records on a fresh database: those a
 * browser host of the same executable records on its first answer.
 */
export function buildMigrations(): Promise<number[]> {
  allMigrations ??= (async () => {
    const home = mkdtempSync(join(tmpdir(), 'tallyvane-desktop-'));
    const app = await serve(home);
    try {
      const reply = await bridgeTransport(app)({ op: 'loadSettings', args: {} });
      if (!JSON.parse(reply).ok) throw new Error(`the browser host did not answer: ${reply}`);
      return (await recordedMigrations(join(home, 'com.tallyvane.app', 'invoice.db')))!;
    } finally {
      await app.stop();
      rmSync(home, { recursive: true, force: true });
    }
  })();
  return allMigrations;
}

/** The versions recorded in schema_migrations, once the file exists. */
export async function recordedMigrations(file: string): Promise<number[] | undefined> {
  if (!existsSync(file)) return undefined;
  const { stdout } = await run('sqlite3', ['-readonly', file, 'SELECT version FROM schema_migrations WHERE success ORDER BY version']);
  return stdout.trim().split('\n').filter(Boolean).map(Number);
}

export interface XWindow {
  id: string;
  title: string;
  width: number;
  height: number;
}

/** Mapped top-level windows, by title (xwininfo's tree of the root). */
export async function windows(display: string): Promise<XWindow[]> {
  const { stdout } = await run('xwininfo', ['-root', '-children', '-display', display]);
  const found: XWindow[] = [];
  for (const line of stdout.split('\n')) {
    const m = /^\s+(0x[0-9a-f]+) "([^"]*)".*?\s(\d+)x(\d+)\+-?\d+\+-?\d+/.exec(line);
    if (m) found.push({ id: m[1], title: m[2], width: Number(m[3]), height: Number(m[4]) });
  }
  const mapped: XWindow[] = [];
  for (const w of found) {
    const { stdout: info } = await run('xwininfo', ['-id', w.id, '-display', display]);
    if (info.includes('Map State: IsViewable')) mapped.push(w);
  }
  return mapped;
}

export function waitForWindow(display: string, title: string): Promise<XWindow> {
  return waitFor(`a window titled ${title}`, async () => (await windows(display)).find((w) => w.title === title));
}

export async function windowProperty(display: string, id: string, property: string): Promise<string> {
  const { stdout } = await run('xprop', ['-display', display, '-id', id, property]);
  return stdout;
}

/** Sends WM_DELETE_WINDOW, as a window manager's close button does. */
export async function closeWindow(display: string, id: string): Promise<void> {
  await run(inputTool, ['close', id], { env: { ...process.env, DISPLAY: display } });
}

/** Focuses the window and types the keys (X keysym names: Return, Tab, Escape). */
export async function typeKeys(display: string, id: string, ...keys: string[]): Promise<void> {
  await run(inputTool, ['key', id, ...keys], { env: { ...process.env, DISPLAY: display } });
}

/** The number of distinct colours in a screenshot of the window. */
export async function screenshotColours(display: string, id: string, file: string): Promise<number> {
  await run('import', ['-display', display, '-window', id, file]);
  const { stdout } = await run('convert', [file, '-format', '%k', 'info:']);
  return Number(stdout.trim());
}

export function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

/**
 * A step of a pointer gesture: a point to move to (see DesktopDriver.pointer),
 * a move by (dx, dy) pixels from where the pointer is, or the button going down or up.
 */
export type PointerStep = { x: number; y: number } | { element: string; x: number; y: number } | { dx: number; dy: number } | 'down' | 'up';

/** A WebDriver session on the desktop app, driven by WebKitWebDriver. */
export class DesktopDriver {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    private readonly session: string,
  ) {}

  static async start(env: Record<string, string>): Promise<DesktopDriver> {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: { ...process.env, ...env },
      stdio: ['ignore', 'ignore', 'inherit'],
    });
    const base = `http://127.0.0.1:${port}`;
    await waitFor('WebKitWebDriver', async () => ((await fetch(`${base}/status`)).ok ? true : undefined), 10_000);
    const reply = await send(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: executable, args: ['--automation'] } },
      },
    });
    return new DesktopDriver(driver, base, (reply as { sessionId: string }).sessionId);
  }

  /** Runs a script in the page; its value comes back. */
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return send(this.base, 'POST', `/session/${this.session}/execute/sync`, { script, args }) as Promise<T>;
  }

  /** The first element the CSS selector finds, by its WebDriver reference. */
  private async element(css: string): Promise<string> {
    const found = await send(this.base, 'POST', `/session/${this.session}/element`, { using: 'css selector', value: css });
    return Object.values(found as Record<string, string>)[0];
  }

  /**
   * Moves the mouse through `steps` as WebDriver pointer actions do, pressing
   * and releasing the left button where told. A point is viewport pixels, or
   * an offset from the in-view centre of the element a CSS selector finds;
   * moves by (dx, dy) are whole pixels, as a mouse moves.
   */
  async pointer(steps: PointerStep[]): Promise<void> {
    const actions = [];
    for (const step of steps) {
      if (step === 'down' || step === 'up') {
        actions.push({ type: step === 'down' ? 'pointerDown' : 'pointerUp', button: 0 });
        continue;
      }
      if ('dx' in step) {
        actions.push({ type: 'pointerMove', duration: 50, origin: 'pointer', x: Math.round(step.dx), y: Math.round(step.dy) });
        continue;
      }
      const origin = 'element' in step ? { 'element-6066-11e4-a52e-4f735466cecf': await this.element(step.element) } : 'viewport';
      actions.push({ type: 'pointerMove', duration: 50, origin, x: Math.round(step.x), y: Math.round(step.y) });
    }
    const sources = [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }];
    await send(this.base, 'POST', `/session/${this.session}/actions`, { actions: sources });
    await send(this.base, 'DELETE', `/session/${this.session}/actions`);
  }

  /** Clicks the first element the CSS selector finds, as the pointer does. */
  async click(css: string): Promise<void> {
    await send(this.base, 'POST', `/session/${this.session}/element/${await this.element(css)}/click`, {});
  }

  /** Types `text` into the first element the CSS selector finds, key by key (WebDriver's key codes allowed). */
  async type(css: string, text: string): Promise<void> {
    await send(this.base, 'POST', `/session/${this.session}/element/${await this.element(css)}/value`, { text });
  }

  /** Presses the keys one after another on whatever has the focus, leaving its caret and selection as they are. */
  async keys(...keys: string[]): Promise<void> {
    const actions = keys.flatMap((value) => [
      { type: 'keyDown', value },
      { type: 'keyUp', value },
    ]);
    await send(this.base, 'POST', `/session/${this.session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  /** Sends one request through the page's bridge; resolves with the decoded response. */
  async bridge(op: string, args: Record<string, unknown> = {}): Promise<{ ok: boolean; result?: unknown; error?: string }> {
    const text = await send(this.base, 'POST', `/session/${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        window.webkit.messageHandlers.tallyvane.postMessage(JSON.stringify({ op: arguments[0], args: arguments[1] }))
          .then(done, (e) => done(JSON.stringify({ ok: false, error: 'rejected: ' + e })));`,
      args: [op, args],
    });
    return JSON.parse(text as string);
  }

  async stop(): Promise<void> {
    await send(this.base, 'DELETE', `/session/${this.session}`).catch(() => undefined);
    await stopProcess(this.driver);
  }
}

async function send(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`);
  return reply.value;
}
