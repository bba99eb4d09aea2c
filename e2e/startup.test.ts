import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { executable, launchBrowser, op, openApp, serve } from './support/app';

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

  test('after a kill -9 the first screen answers while the whole-file check runs, with a notice, and a save made meanwhile is kept', async () => {
    const home = mkdtempSync(join(tmpdir(), 'tallyvane-e2e-'));
    const before = await serve(home);
    const first = await openApp(browser, before);
    const customer = { name: 'Crash Test Co', nameArabic: '', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' };
    await op<number>(first, 'createCustomer', { companyId: 1, customer });
    await first.close();
    await before.crash();

    // The check's own connection waits for this file: until it exists the check is running.
    const release = join(home, 'release-check');
    const app = await serve(home, {
      LD_PRELOAD: join(dirname(executable), 'tests', 'hold_file_check.so'),
      TALLYVANE_TEST_RELEASE_CHECK: release,
    });
    try {
      const page = await openApp(browser, app);
      await page.getByTestId('frame').waitFor();
      const notice = page.getByRole('status').filter({ hasText: 'Checking the database file' });
      await notice.waitFor();
      expect(await op<boolean>(page, 'databaseChecking')).toBe(true);
      await page.evaluate(() => (window.location.hash = '/customers'));
      await page.getByText('Crash Test Co').waitFor();

      const saved = op<number>(page, 'createCustomer', { companyId: 1, customer: { ...customer, name: 'After The Check' } });
      writeFileSync(release, '');
      expect(await saved).toBeGreaterThan(0);
      await notice.waitFor({ state: 'detached' });
      expect(await op<boolean>(page, 'databaseChecking')).toBe(false);
    } finally {
      expect(await app.stop()).toBe(0);
    }
  });
});
