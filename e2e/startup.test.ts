import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchBrowser, openApp, serve } from './support/app';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

describe('start-up', () => {
  test('the served page shows Loading… until the first operations answer, then the frame', async () => {
    const app = await serve();
    try {
      const page = await browser.newPage();
      let release!: () => void;
      const held = new Promise<void>((done) => (release = done));
      await page.route('**/bridge', async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(app.url);
      await page.getByText('Loading…').waitFor();
      expect(await page.getAttribute('html', 'lang')).toBe('en');
      expect(await page.getAttribute('html', 'dir')).toBe('ltr');
      expect(await page.title()).toBe('Tallyvane');
      release();
      await page.getByTestId('frame').waitFor();
      expect(await page.getByText('Loading…').count()).toBe(0);
    } finally {
      expect(await app.stop()).toBe(0);
    }
  });

  test('an unusable data folder shows the database error with its text', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'tallyvane-e2e-'));
    const notAFolder = join(folder, 'config-file');
    writeFileSync(notAFolder, 'not a folder');
    const app = await serve(notAFolder);
    try {
      const page = await openApp(browser, app);
      await page.getByText('Could not open the database').waitFor();
      const code = await page.locator('code').textContent();
      expect(code).toContain('Could not create');
    } finally {
      await app.stop();
    }
  });

  test('a damaged database file shows the database error and stays untouched', async () => {
    const home = mkdtempSync(join(tmpdir(), 'tallyvane-e2e-'));
    const { mkdirSync, readFileSync } = await import('node:fs');
    mkdirSync(join(home, 'com.tallyvane.app'));
    const file = join(home, 'com.tallyvane.app', 'invoice.db');
    const garbage = Buffer.from('this is not a database'.repeat(200));
    writeFileSync(file, garbage);
    const app = await serve(home);
    try {
      const page = await openApp(browser, app);
      await page.getByText('Could not open the database').waitFor();
      expect(await page.locator('code').textContent()).toContain('file is not a database');
      expect(readFileSync(file).equals(garbage)).toBe(true);
    } finally {
      await app.stop();
    }
  });
});
