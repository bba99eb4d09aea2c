// Starts `tallyvane --serve` on a free port with a private data folder, and
// Debian's Chromium to look at it.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, expect } from 'vitest';
import { setTransport } from '../../ui/src/platform/bridge';
import type { Transport } from '../../ui/src/platform/transport';

export const executable = process.env.TALLYVANE_EXE ?? resolve(__dirname, '../../build/tallyvane');
export const token = 'e2e-token';

export interface ServedApp {
  /** The address with the token, as the app printed it. */
  url: string;
  origin: string;
  configHome: string;
  stop(): Promise<number | null>;
  /** Ends the app at once with SIGKILL, as a crash or a power cut would. */
  crash(): Promise<void>;
}

/** Starts the browser host; `configHome` defaults to a fresh temporary folder. */
export async function serve(configHome?: string, env: Record<string, string> = {}): Promise<ServedApp> {
  const home = configHome ?? mkdtempSync(join(tmpdir(), 'tallyvane-e2e-'));
  const child: ChildProcess = spawn(executable, ['--serve', '--port', '0', '--token', token, '--no-open'], {
    env: { ...process.env, ...env, XDG_CONFIG_HOME: home },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const line = await new Promise<string>((done, fail) => {
    const lines = createInterface({ input: child.stdout! });
    lines.once('line', done);
    child.once('exit', (code) => fail(new Error(`tallyvane exited with ${code} before serving`)));
  });
  const url = line.replace('Tallyvane is serving at ', '').trim();
  return {
    url,
    origin: new URL(url).origin,
    configHome: home,
    stop: async () => {
      // An app that has already ended fires no further 'exit': waiting for one would hang.
      const code =
        child.exitCode !== null || child.signalCode !== null
          ? child.exitCode
          : await new Promise<number | null>((done) => {
              child.once('exit', done);
              child.kill('SIGTERM');
            });
      if (!configHome) rmSync(home, { recursive: true, force: true });
      return code;
    },
    crash: async () => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      await new Promise<void>((done) => {
        child.once('exit', () => done());
        child.kill('SIGKILL');
      });
    },
  };
}

export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

/** A page that has opened the app (so it carries the session cookie). */
export async function openApp(browser: Browser, app: ServedApp, path = '/'): Promise<Page> {
  const page = await browser.newPage();
  // Waits are for conditions; on a shared machine a screen can take a minute to appear.
  page.setDefaultTimeout(90_000);
  await page.goto(app.url);
  if (path !== '/') await page.goto(`${app.origin}/#${path}`);
  return page;
}

/** Runs one operation through the page's own bridge session. */
export async function op<T>(page: Page, name: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = await page.evaluate(
    async ([n, a]) => {
      const response = await fetch('/bridge', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ op: n, args: a }),
      });
      return response.json();
    },
    [name, args] as const,
  );
  if (!reply.ok) throw new Error(reply.error);
  return reply.result as T;
}

/** Carries the interface's own operation calls to a served app from Node, authorised by the token. */
export function bridgeTransport(app: ServedApp): Transport {
  return async (request) => {
    const response = await fetch(`${app.origin}/bridge`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify(request),
    });
    return response.text();
  };
}

/**
 * Serves the app for the file's tests and sends the interface's own
 * operation wrappers to it; the app must stop cleanly at the end.
 */
export function useServedBridge(): void {
  let app: ServedApp;
  beforeAll(async () => {
    app = await serve();
    setTransport(bridgeTransport(app));
  });
  afterAll(async () => {
    expect(await app?.stop()).toBe(0);
  });
}

export interface ServedPage {
  app: ServedApp;
  page: Page;
}

/**
 * Serves the app for the file's tests and opens one page on it, with the
 * frame drawn; filled in before the tests run, stopped cleanly at the end.
 */
export function useServedPage(): ServedPage {
  const served = {} as ServedPage;
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
    served.app = await serve();
    served.page = await openApp(browser, served.app);
    await served.page.getByTestId('frame').waitFor();
  });
  afterAll(async () => {
    await browser?.close();
    expect(await served.app?.stop()).toBe(0);
  });
  return served;
}
