// The real desktop app driven by WebKitWebDriver (`tallyvane --automation`):
// the page's bridge, the desktop-only operations and printing.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  closeWindow,
  DesktopDriver,
  freshHome,
  removeHomes,
  startXvfb,
  typeKeys,
  waitFor,
  waitForWindow,
  type Display,
} from './support';

const run = promisify(execFile);

let display: Display;
let driver: DesktopDriver;
let home: Record<string, string>;
let files: string;

beforeAll(async () => {
  display = await startXvfb();
  home = { ...freshHome(), DISPLAY: display.name };
  files = join(home.XDG_CONFIG_HOME, '..');
  installFakeOpener();
  driver = await DesktopDriver.start(home);
  // The interface draws itself once the bridge has answered its first request.
  await waitFor('the interface', async () =>
    (await driver.execute<number>("return document.getElementById('root').childElementCount")) > 0 ? true : undefined,
  );
});
afterAll(async () => {
  await driver?.stop();
  await display?.stop();
  removeHomes();
});

// The system's default handler for web and mail addresses, as the desktop
// registers it: an application entry and the user's default-applications
// list. This one only notes the addresses it is given.
function installFakeOpener(): void {
  const applications = join(home.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  mkdirSync(home.XDG_CONFIG_HOME, { recursive: true });
  const script = join(files, 'opener.sh');
  writeFileSync(script, `#!/bin/sh\necho "$1" >> '${join(files, 'opened.txt')}'\n`, { mode: 0o755 });
  writeFileSync(
    join(applications, 'tallyvane-test-opener.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test opener\nExec=${script} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n`,
  );
  writeFileSync(
    join(home.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=tallyvane-test-opener.desktop\nx-scheme-handler/mailto=tallyvane-test-opener.desktop\n',
  );
}

async function pdfInfo(file: string): Promise<Record<string, string>> {
  const { stdout } = await run('pdfinfo', [file]);
  return Object.fromEntries(stdout.split('\n').map((l) => [l.split(':')[0], l.slice(l.indexOf(':') + 1).trim()]));
}

describe('the desktop app under WebDriver', () => {
  test('the page reaches the core through the message bridge and reads the answer', async () => {
    expect(await driver.execute<string>('return location.href')).toBe('tallyvane://app/index.html');
    expect(await driver.bridge('appVersion')).toEqual({ ok: true, result: '0.1.0' });
    expect(await driver.bridge('host')).toEqual({ ok: true, result: 'desktop' });
    const settings = await driver.bridge('loadSettings');
    expect(settings.ok).toBe(true);
    expect(await driver.bridge('noSuchOperation')).toEqual({ ok: false, error: 'Unknown operation: noSuchOperation' });
    const notText = await driver.execute<string>("return window.webkit.messageHandlers.tallyvane.postMessage({ op: 'host' })");
    expect(JSON.parse(notText)).toEqual({ ok: false, error: 'The request must be sent as a JSON text' });
  });

  test('the page loads nothing from elsewhere: a picture at an outside address is blocked by its policy', async () => {
    await driver.execute(`
      window.blocked = null;
      document.addEventListener('securitypolicyviolation', (event) => { window.blocked = [event.violatedDirective, event.blockedURI]; }, { once: true });
      const picture = document.createElement('img');
      picture.src = 'http://127.0.0.1:9/logo.png';
      document.body.append(picture);
    `);
    const blocked = await waitFor('the refused picture', async () => (await driver.execute<[string, string] | null>('return window.blocked')) ?? undefined);
    expect(blocked[0]).toMatch(/^img-src/);
    expect(blocked[1]).toContain('127.0.0.1:9');
  });

  test('the page keeps local storage (the remembered page sizes)', async () => {
    expect(await driver.execute<string>("localStorage.setItem('pageSize:invoices', '50'); return localStorage.getItem('pageSize:invoices')")).toBe('50');
  });

  test('the file commands write and read through the window, and bad bytes touch nothing', async () => {
    const backup = join(files, 'backup.json');
    expect(await driver.bridge('write_backup_file', { path: backup, contents: '{"app":"tallyvane","ar":"فاتورة"}' })).toEqual({
      ok: true,
      result: null,
    });
    expect(await driver.bridge('read_backup_file', { path: backup })).toEqual({
      ok: true,
      result: '{"app":"tallyvane","ar":"فاتورة"}',
    });
    const workbook = join(files, 'items.xlsx');
    expect((await driver.bridge('write_binary_file', { path: workbook, contents: [80, 75, 256] })).ok).toBe(false);
    expect(existsSync(workbook)).toBe(false);
  });

  test('openUrl hands web and mail addresses to the system default handler', async () => {
    for (const url of ['https://example.com/help?q=a&b=c', 'mailto:office@example.com'])
      expect(await driver.bridge('openUrl', { url })).toEqual({ ok: true, result: null });
    const opened = await waitFor('the handler', async () => {
      const lines = existsSync(join(files, 'opened.txt')) ? readFileSync(join(files, 'opened.txt'), 'utf8').trim().split('\n') : [];
      return lines.length === 2 ? lines : undefined;
    });
    expect(opened.sort()).toEqual(['https://example.com/help?q=a&b=c', 'mailto:office@example.com']);
  });

  test('openUrl refuses every address that is not web, mail or telephone', async () => {
    for (const url of ['file:///etc/passwd', 'javascript:alert(1)', 'data:text/html,x', '/usr/bin/xterm']) {
      expect(await driver.bridge('openUrl', { url })).toEqual({
        ok: false,
        error: `Only http, https, mailto and tel addresses can be opened: ${url}`,
      });
    }
    expect(await driver.bridge('openUrl', {})).toEqual({ ok: false, error: "Missing argument 'url' (a text)" });
  });

  test('printToPdf writes the page to a PDF on the paper of the page rule in force', async () => {
    const entry = join(files, 'entry.pdf');
    expect(await driver.bridge('printToPdf', { path: entry })).toEqual({ ok: true, result: null });
    const info = await pdfInfo(entry);
    expect(Number(info.Pages)).toBeGreaterThanOrEqual(1);

    await driver.execute(`const style = document.createElement('style');
      style.id = 'invoice-page-style';
      style.textContent = '@page { size: 80mm 267mm; margin: 0 5mm; }';
      document.head.appendChild(style);`);
    const receipt = join(files, 'receipt.pdf');
    expect(await driver.bridge('printToPdf', { path: receipt })).toEqual({ ok: true, result: null });
    expect((await pdfInfo(receipt))['Page size']).toBe('227 x 757 pts');
    await driver.execute("document.getElementById('invoice-page-style').remove()");

    const nowhere = join(files, 'missing-folder', 'x.pdf');
    const failed = await driver.bridge('printToPdf', { path: nowhere });
    expect(failed.ok).toBe(false);
    // The printed file reaches its path through the one file writer, which names the failure.
    expect(failed.error).toMatch(/^Could not write .*missing-folder\/x\.pdf: No such file or directory/);
  });

  async function openBox(title: string): Promise<string> {
    await driver.execute(
      `window.boxAnswer = undefined;
      window.webkit.messageHandlers.tallyvane
        .postMessage(JSON.stringify({ op: 'dialogMessage', args: { message: 'Delete invoice INV-0001?', title: arguments[0], kind: 'warning', buttons: ['Confirm', 'Cancel'] } }))
        .then((text) => { window.boxAnswer = text; });`,
      title,
    );
    return (await waitForWindow(display.name, title)).id;
  }
  const boxAnswer = () =>
    waitFor('the box answer', async () => (await driver.execute<string | null>('return window.boxAnswer ?? null')) ?? undefined);

  test('a message box answers the label of the button pressed, and null when it is closed', async () => {
    // The first label is the main action, placed last as GTK does; the
    // keyboard starts on the other, so Enter alone never confirms.
    await typeKeys(display.name, await openBox('Please confirm'), 'Return');
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: 'Cancel' });

    await typeKeys(display.name, await openBox('Confirm with the keyboard'), 'Tab', 'Return');
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: 'Confirm' });

    await closeWindow(display.name, await openBox('Please confirm again'));
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: null });
  });

  test('the save dialog proposes the default path and answers the chosen one, or null when cancelled', async () => {
    const proposed = join(files, 'tallyvane-backup.json');
    const ask = async (title: string) => {
      await driver.execute(
        `window.boxAnswer = undefined;
        window.webkit.messageHandlers.tallyvane
          .postMessage(JSON.stringify({ op: 'dialogSave', args: { title: arguments[0], defaultPath: arguments[1], filters: [{ name: 'JSON', extensions: ['json'] }] } }))
          .then((text) => { window.boxAnswer = text; });`,
        title,
        proposed,
      );
      return (await waitForWindow(display.name, title)).id;
    };
    await typeKeys(display.name, await ask('Export backup'), 'Return');
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: proposed });
    await typeKeys(display.name, await ask('Export backup again'), 'Escape');
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: null });
    expect(existsSync(proposed)).toBe(false);
  });

  test('the open dialog answers the chosen file', async () => {
    const picked = join(files, 'picked.json');
    writeFileSync(picked, '{}');
    await driver.execute(
      `window.boxAnswer = undefined;
      window.webkit.messageHandlers.tallyvane
        .postMessage(JSON.stringify({ op: 'dialogOpen', args: { title: 'Open backup', defaultPath: arguments[0], filters: [{ name: 'JSON', extensions: ['json'] }] } }))
        .then((text) => { window.boxAnswer = text; });`,
      picked,
    );
    await typeKeys(display.name, (await waitForWindow(display.name, 'Open backup')).id, 'Return');
    expect(JSON.parse(await boxAnswer())).toEqual({ ok: true, result: picked });
  });

  // Under automation WebKit opens no print dialog, so this covers the
  // events around it; the dialog itself is checked by hand.
  test('window.print() fires beforeprint and afterprint exactly once each', async () => {
    await driver.execute(`window.printEvents = [];
      for (const name of ['beforeprint', 'afterprint']) window.addEventListener(name, () => window.printEvents.push(name));
      window.print();`);
    const events = await waitFor('afterprint', async () => {
      const seen = await driver.execute<string[]>('return window.printEvents');
      return seen.includes('afterprint') ? seen : undefined;
    });
    await new Promise((r) => setTimeout(r, 200));
    expect(await driver.execute<string[]>('return window.printEvents')).toEqual(['beforeprint', 'afterprint']);
    expect(events[0]).toBe('beforeprint');
  });

  test('a dialog with bad arguments is refused without opening', async () => {
    expect(await driver.bridge('dialogOpen', { filters: [{ name: 'Backups', extensions: 'json' }] })).toEqual({
      ok: false,
      error: "Invalid argument 'extensions': expected a list",
    });
    expect(await driver.bridge('dialogMessage', { title: 'x' })).toEqual({ ok: false, error: "Missing argument 'message' (a text)" });
    expect(readFileSync(join(files, 'backup.json'), 'utf8')).toContain('tallyvane');
  });
});
