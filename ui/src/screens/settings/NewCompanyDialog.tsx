import { useState } from 'preact/hooks';
import { t } from '../../i18n';
import { createCompany } from '../../records/companies';
import { navigate } from '../../state/router';
import { getSettings, switchCompany, useSettings } from '../../state/settings';
import { TextInput } from '../../ui/fields';
import { toast } from '../../ui/toasts';
import { RecordDialog } from '../RecordDialog';
import { newCompanyErrors, shownPrefix, type NewCompanyErrors, type NewCompanyForm } from './newCompanyForm';
import { settingsErrorText } from './settingsError';

/** Adds a company that copies the active one's defaults, makes it active and opens its profile. */
export function NewCompanyDialog({ onClose }: { onClose(): void }) {
  const { companies } = useSettings();
  const [form, setForm] = useState<NewCompanyForm>({ name: '', nameArabic: '', typedPrefix: null });
  const [errors, setErrors] = useState<NewCompanyErrors>({});
  const [busy, setBusy] = useState(false);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (busy) return;
    const found = newCompanyErrors(form, companies);
    setErrors(found);
    if (found.name || found.prefix) return;
    setBusy(true);
    try {
      const name = form.name.trim() || form.nameArabic.trim();
      const id = await createCompany(name, form.nameArabic, shownPrefix(form).trim(), getSettings());
      await switchCompany(id);
      onClose();
      toast.success(t('settings:companies.created'));
      navigate('/settings?tab=company');
    } catch (failure) {
      toast.error(settingsErrorText(failure));
      setBusy(false);
    }
  };

  return (
    <RecordDialog
      title={t('settings:companies.add')}
      formId="new-company-form"
      submitLabel={t('common:actions.create')}
      saving={busy}
      onSubmit={(event) => void submit(event)}
      onClose={onClose}
    >
      <TextInput
        label={t('settings:companies.name')}
        error={errors.name}
        dir="auto"
        autofocus
        value={form.name}
        onInput={(event) => setForm({ ...form, name: event.currentTarget.value })}
      />
      <TextInput
        label={t('settings:companies.nameArabic')}
        arabic
        value={form.nameArabic}
        onInput={(event) => setForm({ ...form, nameArabic: event.currentTarget.value })}
      />
      <TextInput
        label={t('settings:companies.prefix')}
        hint={t('settings:companies.prefixHint')}
        error={errors.prefix}
        dir="ltr"
        value={shownPrefix(form)}
        onInput={(event) => setForm({ ...form, typedPrefix: event.currentTarget.value })}
      />
      <p class="muted span-2">{t('settings:companies.copiedDefaults')}</p>
    </RecordDialog>
  );
}
