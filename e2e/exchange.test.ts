// The backup tab end to end in Chromium: the export downloads the whole
// database, a restore asks with the backup's date, replaces everything and
// reloads the interface's settings, and a file that is not a backup is
// refused with nothing changed. One app for the file; the tests run in order.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, test } from 'vitest';
import { op, useServedPage, type ServedApp } from './support/app';
import { switcherField } from './support/switcher';

const served = useServedPage();
let app: ServedApp;
let page: Page;
let companyId: number;
let backupPath: string;

const toast = (text: string) => page.locator('.toast', { hasText: text });
const button = (name: string) => page.getByRole('button', { name, exact: true });

async function openBackupTab(): Promise<void> {
  await page.goto(`${app.origin}/#/settings?tab=backup`);
  await page.reload();
  await button('Export Backup').waitFor();
}

beforeAll(async () => {
  ({ app, page } = served);
  companyId = (await op<{ activeCompanyId: number }>(page, 'loadSettings')).activeCompanyId;
  await op(page, 'updateCompany', { companyId, fields: { companyName: 'Tigris Trading' } });
  await op(page, 'createCustomer', {
    companyId,
    customer: { name: 'Basra Tools', nameArabic: 'أدوات البصرة', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '' },
  });
  backupPath = join(app.configHome, 'saved-backup.json');
});

describe('backup tab', () => {
  test('exports the whole database as the dated backup file', async () => {
    await openBackupTab();
    const [download] = await Promise.all([page.waitForEvent('download'), button('Export Backup').click()]);
    const today = new Date();
    const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    expect(download.suggestedFilename()).toBe(`invoice-backup-${day}.json`);
    await download.saveAs(backupPath);
    const backup = JSON.parse(readFileSync(backupPath, 'utf8'));
    expect(backup.app).toBe('tallyvane');
    expect(backup.data.customers.map((c: { name_ar: string }) => c.name_ar)).toEqual(['أدوات البصرة']);
    await toast('Backup saved').waitFor();
  });

  test('a restore confirmed with the backup date replaces the data and reloads the settings', async () => {
    await op(page, 'updateCompany', { companyId, fields: { companyName: 'Renamed Since' } });
    await op(page, 'deleteCustomer', { customerId: (await op<{ id: number }[]>(page, 'listCustomers', { companyId }))[0].id });
    await openBackupTab();
    await expect.poll(() => switcherField(page).innerText()).toBe('Renamed Since');

    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button('Restore from File').click()]);
    await chooser.setFiles(backupPath);
    const exportedAt: string = JSON.parse(readFileSync(backupPath, 'utf8')).exportedAt;
    const date = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' }).format(
      new Date(`${exportedAt.slice(0, 10)}T00:00:00Z`),
    );
    const dialog = page.getByRole('dialog');
    await expect.poll(() => dialog.textContent()).toContain(`Replace ALL current data with this backup from ${date}?`);
    await dialog.getByRole('button', { name: 'Confirm' }).click();

    await toast('Backup restored').waitFor();
    // The interface read its settings again without a page reload.
    await expect.poll(() => switcherField(page).innerText()).toBe('Tigris Trading');
    expect((await op<{ name: string }[]>(page, 'listCustomers', { companyId })).map((c) => c.name)).toEqual(['Basra Tools']);
  });

  test('a cancelled confirmation and a file that is not a backup change nothing', async () => {
    await openBackupTab();
    let [chooser] = await Promise.all([page.waitForEvent('filechooser'), button('Restore from File').click()]);
    await chooser.setFiles(backupPath);
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();

    const notBackup = join(app.configHome, 'other.json');
    writeFileSync(notBackup, JSON.stringify({ app: 'another', data: {} }));
    [chooser] = await Promise.all([page.waitForEvent('filechooser'), button('Restore from File').click()]);
    await chooser.setFiles(notBackup);
    await toast('This file is not a valid Tallyvane backup.').waitFor();
    expect(await page.getByRole('dialog').count()).toBe(0);

    // A byte that is not UTF-8 inside a name: the page hands the core the bytes, which refuses them as the desktop does.
    const damaged = join(app.configHome, 'damaged.json');
    const text = readFileSync(backupPath);
    const at = text.indexOf('Basra Tools');
    writeFileSync(damaged, Buffer.concat([text.subarray(0, at), Buffer.from([0xff, 0xfe]), text.subarray(at)]));
    await toast('This file is not a valid Tallyvane backup.').waitFor({ state: 'detached' });
    [chooser] = await Promise.all([page.waitForEvent('filechooser'), button('Restore from File').click()]);
    await chooser.setFiles(damaged);
    await toast('This file is not a valid Tallyvane backup.').or(page.getByRole('dialog')).waitFor();
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(await button('Restore from File').isEnabled()).toBe(true);
    expect((await op<{ name: string }[]>(page, 'listCustomers', { companyId })).map((c) => c.name)).toEqual(['Basra Tools']);
  });

  test('a backup naming a row it does not hold is refused in the user\'s language, saying nothing changed', async () => {
    const hostile = JSON.parse(readFileSync(backupPath, 'utf8'));
    hostile.data.customers[0].company_id = 99;
    const hostilePath = join(app.configHome, 'hostile.json');
    writeFileSync(hostilePath, JSON.stringify(hostile));
    const plain = (text: string | null) => (text ?? '').replace(/[\u2068\u2069]/g, '');
    const refusals = [
      {
        language: 'en',
        confirm: 'Confirm',
        text: 'The backup was not restored. Customers, the row with id 1, field company_id: names id 99, which is not in the backup. Nothing was changed: your data is as it was.',
      },
      {
        language: 'ar',
        confirm: 'تأكيد',
        text: 'لم تُستعَد النسخة الاحتياطية. العملاء، الصف ذو المعرّف 1، الحقل company_id: يشير إلى المعرّف 99، وهو غير موجود في النسخة الاحتياطية. لم يتغيّر شيء، وبياناتك كما كانت.',
      },
    ];
    for (const { language, confirm, text } of refusals) {
      await op(page, 'saveSetting', { field: 'language', value: language });
      await page.goto(`${app.origin}/#/settings?tab=backup`);
      await page.reload();
      const restoreButton = page.locator('.backup-card .btn-danger');
      await restoreButton.waitFor();
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), restoreButton.click()]);
      await chooser.setFiles(hostilePath);
      await page.getByRole('dialog').getByRole('button', { name: confirm }).click();
      await expect.poll(async () => plain(await page.locator('.toast').last().textContent())).toBe(text);
      expect((await op<{ name: string }[]>(page, 'listCustomers', { companyId })).map((c) => c.name)).toEqual(['Basra Tools']);
    }
    await op(page, 'saveSetting', { field: 'language', value: 'en' });
  });
});
