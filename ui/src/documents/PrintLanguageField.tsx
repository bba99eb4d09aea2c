import { t } from '../i18n';
import { DOCUMENT_LANGUAGES, type DocumentLanguage } from '../records/money';
import { SelectField } from '../ui/fields';

/** The language the shown page is drawn and printed in; the stored document keeps its own. */
export function PrintLanguageField({ value, onChange }: { value: DocumentLanguage; onChange(language: DocumentLanguage): void }) {
  return (
    <SelectField
      label={t('invoice:previewLanguage')}
      value={value}
      // The drop-down offers only document languages.
      onChange={(language) => onChange(language as DocumentLanguage)}
      options={DOCUMENT_LANGUAGES.map((language) => ({ value: language, label: t(`invoice:languages.${language}`) }))}
    />
  );
}
