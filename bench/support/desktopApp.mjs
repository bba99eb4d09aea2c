// What the desktop benchmarks share: the real window (`tallyvane`, WebKitGTK)
// on a private Xvfb, driven through WebKitWebDriver on a fresh data folder.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

async function waitFor(what, probe, timeoutMs = 60_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

const freePort = () =>
  new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

async function send(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`);
  return reply.value;
}

/**
 * Starts the window of `build` and runs `run` with:
 * - `evaluate(body)`: a script's body run in the page, its returned value;
 * - `op(name, args)`: an operation through the window's bridge, its result or a thrown error.
 * Everything is stopped and the data folder removed afterwards.
 */
export async function withDesktopApp({ build }, run) {
  const home = mkdtempSync(join(tmpdir(), 'tallyvane-bench-desktop-'));
  let xvfb;
  let driver;
  let base;
  let session;
  try {
    xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const display = await new Promise((done, fail) => {
      let text = '';
      xvfb.stdio[3].on('data', (chunk) => {
        text += chunk.toString();
        if (text.includes('\n')) done(`:${text.trim()}`);
      });
      xvfb.once('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)));
    });
    const port = await freePort();
    const env = { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: join(home, 'config'), XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
    driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
    base = `http://127.0.0.1:${port}`;
    await waitFor('WebKitWebDriver', async () => ((await fetch(`${base}/status`)).ok ? true : undefined), 30_000);
    ({ sessionId: session } = await send(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: join(build, 'tallyvane'), args: ['--automation'] } } },
    }));
    const evaluate = (body) => send(base, 'POST', `/session/${session}/execute/sync`, { script: body, args: [] });
    await waitFor('the frame', async () => (await evaluate("return document.querySelector('[data-testid=frame]') !== null")) || undefined);
    const op = async (name, args = {}) => {
      const text = await send(base, 'POST', `/session/${session}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          window.webkit.messageHandlers.tallyvane.postMessage(JSON.stringify({ op: arguments[0], args: arguments[1] })).then(done);`,
        args: [name, args],
      });
      const reply = JSON.parse(text);
      if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
      return reply.result;
    };
    return await run({ evaluate, op, waitFor });
  } finally {
    if (session) await send(base, 'DELETE', `/session/${session}`).catch(() => undefined);
    await stop(driver);
    await stop(xvfb);
    rmSync(home, { recursive: true, force: true });
  }
}
