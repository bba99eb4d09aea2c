import { useRef } from 'preact/hooks';
import { t } from '../../i18n';
import { loadImage } from '../../documents/image/canvas';
import { Button } from '../../ui/Button';
import { Field, TextInput } from '../../ui/fields';
import { toast } from '../../ui/toasts';
import { logoTypes, readLogoFile } from './logoFile';
import { SettingsCard } from './SettingsCard';
import { useWorkingCopy } from './useWorkingCopy';

const letterhead = [
  'companyName',
  'companyNameArabic',
  'tagline',
  'taglineArabic',
  'address',
  'addressArabic',
  'phone',
  'email',
  'website',
  'taxNumber',
  'logo',
] as const;

/** The active company's letterhead: names, tagline, address, contact, tax number and logo. */
export function CompanyTab() {
  const { copy, set, text, saving, save } = useWorkingCopy(letterhead);
  const chooser = useRef<HTMLInputElement>(null);

  const chooseLogo = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared at once so that choosing the same file again is noticed.
    input.value = '';
    if (!file) return;
    try {
      const logo = await readLogoFile(file);
      if (logo === null) {
        toast.error(t('settings:company.logoTooLarge'));
        return;
      }
      // Kept as chosen; decoded here only so that a file that is no picture is refused at once.
      await loadImage(logo);
      set('logo', logo);
    } catch {
      toast.error(t('settings:design.imageUnreadable'));
    }
  };

  return (
    <SettingsCard title={t('settings:company.title')} saving={saving} onSave={() => void save()}>
      <div class="grid grid-2">
        <TextInput label={t('settings:company.companyName')} dir="auto" {...text('companyName')} />
        <TextInput label={t('settings:company.companyNameArabic')} arabic {...text('companyNameArabic')} />
        <TextInput label={t('settings:company.tagline')} hint={t('settings:company.taglineHint')} dir="auto" {...text('tagline')} />
        <TextInput label={t('settings:company.taglineArabic')} arabic {...text('taglineArabic')} />
        <TextInput label={t('settings:company.address')} dir="auto" {...text('address')} />
        <TextInput label={t('settings:company.addressArabic')} arabic {...text('addressArabic')} />
        <TextInput label={t('settings:company.phone')} dir="ltr" {...text('phone')} />
        <TextInput label={t('settings:company.email')} type="email" dir="ltr" {...text('email')} />
        <TextInput label={t('settings:company.website')} dir="ltr" placeholder="www.example.com" {...text('website')} />
        <TextInput label={t('settings:company.taxNumber')} dir="ltr" {...text('taxNumber')} />
        <Field label={t('settings:company.logo')} group>
          <div class="row logo-row">
            {copy.logo && (
              <span class="logo-preview">
                <img src={copy.logo} alt="" />
              </span>
            )}
            <input ref={chooser} type="file" accept={logoTypes} hidden onChange={(event) => void chooseLogo(event.currentTarget)} />
            <Button icon="upload" onClick={() => chooser.current?.click()}>
              {t('settings:company.uploadLogo')}
            </Button>
            {copy.logo && (
              <Button variant="ghost" onClick={() => set('logo', '')}>
                {t('settings:company.removeLogo')}
              </Button>
            )}
          </div>
        </Field>
      </div>
    </SettingsCard>
  );
}
