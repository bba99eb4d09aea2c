// What the browser benchmarks share: Tallyvane serving a fresh data folder on
// a loopback port (`tallyvane --serve`) and headless Chromium showing it.
// playwright-core comes from e2e/node_modules (run `npm ci` there first).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(join(root, 'e2e/package.json'))('playwright-core');

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * Serves the program of `build` on a data folder that `prepare(configHome)`
 * may fill first, opens it in Chromium at 1280 × 820 (after `initScript`, if
 * any, is installed in the page) and runs `run` with:
 * - `page`, `url` (with its token) and `origin`;
 * - `op(name, args)`: an operation through the bridge, its result or a thrown error;
 * - `cpuMs()`: the page's main-thread CPU time so far, which a busy machine
 *   inflates far less than wall-clock time.
 * Everything is stopped and the data folder removed afterwards.
 */
export async function withServedApp({ build, prepare, initScript }, run) {
  const home = mkdtempSync(join(tmpdir(), 'tallyvane-bench-'));
  let server;
  let browser;
  try {
    await prepare?.(home);
    server = spawn(join(build, 'tallyvane'), ['--serve', '--port', '0', '--token', 'bench', '--no-open'], {
      env: { ...process.env, XDG_CONFIG_HOME: home },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    const line = await new Promise((done, fail) => {
      createInterface({ input: server.stdout }).once('line', done);
      server.once('exit', (code) => fail(new Error(`tallyvane exited with ${code}`)));
    });
    const url = line.replace('Tallyvane is serving at ', '').trim();

    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
    });
    const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
    if (initScript) await page.addInitScript(initScript);
    await page.goto(url);
    await page.locator('[data-testid="frame"]').waitFor();

    const op = async (name, args = {}) => {
      const reply = await page.evaluate(
        ([n, a]) => fetch('/bridge', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ op: n, args: a }) }).then((r) => r.json()),
        [name, args],
      );
      if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
      return reply.result;
    };
    let cdp;
    const cpuMs = async () => {
      if (!cdp) {
        cdp = await page.context().newCDPSession(page);
        await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
      }
      const { metrics } = await cdp.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
    };
    return await run({ page, url, origin: new URL(url).origin, op, cpuMs });
  } finally {
    await browser?.close();
    if (server && server.exitCode === null) {
      const exited = new Promise((done) => server.once('exit', done));
      server.kill('SIGTERM');
      await exited;
    }
    rmSync(home, { recursive: true, force: true });
  }
}
