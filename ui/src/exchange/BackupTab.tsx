// The backup tab of the settings screen: export the whole database to one
// file, or replace it with a backup after the user confirms the backup's
// date; and the accountant's workbook of one company's period. While any of
// them runs, every button waits.
import { useState } from 'preact/hooks';
import { currentLanguage, t } from '../i18n';
import { errorText } from '../platform/errorText';
import { confirmAction } from '../platform/host';
import { openBackup, pickBackup, restoreBackup, saveBackup, saveInvoicesWorkbook } from '../records/exchange';
import { companyLabel } from '../records/companyLabel';
import { formatDate } from '../records/money';
import { isBackwards, periodOf, type Period } from '../records/period';
import { load, useSettings } from '../state/settings';
import { Button } from '../ui/Button';
import { SelectField } from '../ui/fields';
import { PeriodField } from '../ui/PeriodField';
import { toast } from '../ui/toasts';
import { backupFault, backupRefusalText } from './backupRefusal';
import './exchange.css';

/** The text to show for a failed backup action: an invalid file or a refused row in words, anything else as it is. */
function failureText(failure: unknown): string {
  if (!(failure instanceof Error)) return errorText(failure);
  if (failure.message === 'invalid') return t('settings:backup.invalidFile');
  const fault = backupFault(failure.message);
  return fault ? backupRefusalText(fault) : errorText(failure);
}

export function BackupTab() {
  const [busy, setBusy] = useState(false);
  const { settings, companies } = useSettings();
  const [companyId, setCompanyId] = useState(settings.activeCompanyId);
  const [period, setPeriod] = useState<Period>(() => periodOf('lastMonth'));

  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    try {
      await action();
    } catch (failure) {
      toast.error(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  const exportAll = () =>
    run(async () => {
      if (await saveBackup()) toast.success(t('settings:backup.exportSuccess'));
    });

  const restore = () =>
    run(async () => {
      const source = await pickBackup();
      if (!source) return;
      const { exportedAt } = await openBackup(source);
      const date = formatDate(exportedAt?.slice(0, 10), currentLanguage());
      if (!(await confirmAction(t('settings:backup.confirmImport', { date })))) return;
      await restoreBackup(source);
      await load();
      toast.success(t('settings:backup.importSuccess'));
    });

  const exportForAccountant = () =>
    run(async () => {
      if (await saveInvoicesWorkbook(companyId, period)) toast.success(t('settings:backup.accountantSaved'));
    });

  return (
    <div class="backup-cards">
      <section class="card">
        <div class="card-body backup-card">
          <h3>{t('settings:backup.exportTitle')}</h3>
          <p class="muted">{t('settings:backup.exportHint')}</p>
          <Button variant="primary" icon="download" disabled={busy} onClick={exportAll}>
            {t('settings:backup.exportButton')}
          </Button>
        </div>
      </section>
      <section class="card">
        <div class="card-body backup-card">
          <h3>{t('settings:backup.importTitle')}</h3>
          <p class="muted">{t('settings:backup.importHint')}</p>
          <Button variant="danger" icon="upload" disabled={busy} onClick={restore}>
            {t('settings:backup.importButton')}
          </Button>
        </div>
      </section>
      <section class="card backup-accountant">
        <div class="card-body backup-card">
          <h3>{t('settings:backup.accountantTitle')}</h3>
          <p class="muted">{t('settings:backup.accountantHint')}</p>
          <SelectField
            label={t('settings:backup.company')}
            value={String(companyId)}
            onChange={(id) => setCompanyId(Number(id))}
            options={companies.map((company) => ({ value: String(company.id), label: companyLabel(company, currentLanguage()) }))}
          />
          <PeriodField value={period} onChange={setPeriod} />
          <Button variant="primary" icon="download" disabled={busy || isBackwards(period)} onClick={exportForAccountant}>
            {t('settings:backup.accountantButton')}
          </Button>
        </div>
      </section>
    </div>
  );
}
