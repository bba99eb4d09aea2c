// The company switcher in the real window: its list is drawn by the page, so
// WebKitGTK shows the same dark menu as the browser, worked by real keys.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { bridgeTransport, serve } from '../support/app';
import { DesktopDriver, freshHome, removeHomes, startXvfb, typeKeys, waitFor, waitForWindow, type Display } from './support';

const run = promisify(execFile);

let display: Display;
let driver: DesktopDriver;
let home: Record<string, string>;

async function ok<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = await driver.bridge(op, args);
  if (!reply.ok) throw new Error(`${op}: ${reply.error}`);
  return reply.result as T;
}

let second = 0;

/** The companies, made through the browser host on the same data folder before the window starts, so it shows them at once. */
async function prepareCompanies(configHome: string): Promise<void> {
  const app = await serve(configHome);
  const send = bridgeTransport(app);
  const call = async <T,>(op: string, args: Record<string, unknown> = {}): Promise<T> => {
    const reply = JSON.parse(await send({ op, args }));
    if (!reply.ok) throw new Error(`${op}: ${reply.error}`);
    return reply.result as T;
  };
  try {
    const settings = await call<{ activeCompanyId: number }>('loadSettings');
    await call('updateCompany', { companyId: settings.activeCompanyId, fields: { companyName: 'Tigris Trading Co.' } });
    second = await call<number>('createCompany', { name: 'Mesopotamia Consulting & Engineering Services', nameArabic: '', prefix: 'ME-', settings });
    await call('createCompany', { name: '', nameArabic: 'مؤسسة الفرات للتجارة', prefix: 'FR-', settings });
    await call('saveSetting', { field: 'theme', value: 'dark' });
  } finally {
    await app.stop();
  }
}

beforeAll(async () => {
  display = await startXvfb();
  home = { ...freshHome(), DISPLAY: display.name };
  await prepareCompanies(home.XDG_CONFIG_HOME);
  driver = await DesktopDriver.start(home);
});

afterAll(async () => {
  await driver?.stop();
  await display?.stop();
  removeHomes();
});

const field = "document.querySelector('.company-switcher [role=combobox]')";

/** The colour of one pixel of a screenshot, as "srgb(r,g,b)". */
async function pixel(file: string, x: number, y: number): Promise<string> {
  const { stdout } = await run('convert', [file, '-format', `%[pixel:p{${Math.round(x)},${Math.round(y)}}]`, 'info:']);
  return stdout.trim();
}

/** The share of near-white pixels in a part of a screenshot. */
async function whiteShare(file: string, box: { left: number; top: number; width: number; height: number }): Promise<number> {
  const crop = `${Math.round(box.width)}x${Math.round(box.height)}+${Math.round(box.left)}+${Math.round(box.top)}`;
  const { stdout } = await run('convert', [file, '-crop', crop, '+repage', '-colorspace', 'gray', '-threshold', '90%', '-format', '%[fx:mean]', 'info:']);
  return Number(stdout.trim());
}

test('the switcher opens a dark list with white names in the window and switches company by keyboard', async () => {
  await waitFor('the switcher', async () => (await driver.execute<string | null>(`return ${field}?.textContent ?? null`)) === 'Tigris Trading Co.' || undefined);

  const window = await waitForWindow(display.name, 'Tallyvane');
  await driver.execute(`${field}.focus()`);
  await typeKeys(display.name, window.id, 'Down', 'Down');
  const list = await waitFor('the open list', async () => {
    const state = await driver.execute<{ active: string; box: DOMRect } | null>(`
      const list = document.querySelector('.company-switcher [role=listbox]');
      const active = document.getElementById(${field}.getAttribute('aria-activedescendant') ?? '');
      return list && active ? { active: active.textContent, box: list.getBoundingClientRect().toJSON() } : null`);
    return state?.active === 'Mesopotamia Consulting & Engineering Services' ? state : undefined;
  });

  // TALLYVANE_SHOTS keeps the picture for a person to look at.
  const shot = join(process.env.TALLYVANE_SHOTS ?? join(home.XDG_CACHE_HOME, '..'), 'desktop-switcher-open.png');
  // The page fills the window from its top-left corner, one pixel per CSS pixel; the window
  // shows a frame a moment after the page has it.
  const listColour = await waitFor('the list on screen', async () => {
    await run('import', ['-display', display.name, '-window', window.id, shot]);
    const colour = await pixel(shot, list.box.left + list.box.width / 2, list.box.top + 2);
    return colour === 'srgb(11,21,29)' ? colour : undefined;
  });
  expect(listColour).toBe('srgb(11,21,29)');
  expect(await whiteShare(shot, list.box)).toBeGreaterThan(0.02);

  await typeKeys(display.name, window.id, 'Return');
  await waitFor('the switch', async () => ((await ok<{ activeCompanyId: number }>('loadSettings')).activeCompanyId === second) || undefined);
  await waitFor('the new name', async () =>
    (await driver.execute<string>(`return ${field}.textContent`)) === 'Mesopotamia Consulting & Engineering Services' || undefined,
  );
  expect(await driver.execute<boolean>(`return document.activeElement === ${field} && ${field}.getAttribute('aria-expanded') === 'false'`)).toBe(true);
});
