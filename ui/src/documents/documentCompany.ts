// A stored document is drawn with its own company's details and design,
// whichever company is active.
import { useEffect, useState } from 'preact/hooks';
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { getCompanyProfile } from '../records/companies';
import type { InvoiceDesign } from '../records/design';
import type { AppSettings } from '../records/settings';
import { toast } from '../ui/toasts';
import { saveDocumentPdf } from './print';

/** The page settings: the active settings overlaid with the document company's profile. */
export function pageSettings(active: AppSettings, profile: Partial<AppSettings> | null): AppSettings {
  return profile ? { ...active, ...profile } : active;
}

/**
 * The profile of the document's company: undefined until read (printing before then would use
 * another company's design), null when the company no longer exists and the active settings serve.
 * `key` names the document, so another document reads again even in the same company.
 */
export function useDocumentCompany(key: unknown, companyId: number | null): Partial<AppSettings> | null | undefined {
  const [profile, setProfile] = useState<Partial<AppSettings> | null | undefined>(undefined);
  useEffect(() => {
    setProfile(undefined);
    if (companyId === null) return;
    let current = true;
    getCompanyProfile(companyId).then(
      (found) => current && setProfile(found),
      () => current && setProfile(null),
    );
    return () => {
      current = false;
    };
  }, [key, companyId]);
  return profile;
}

/** Saves the shown page as a PDF named after the document, and says how it went. */
export async function saveShownPdf(title: string, design: InvoiceDesign): Promise<void> {
  try {
    if (await saveDocumentPdf(title, design)) toast.success(t('common:messages.saved'));
  } catch (failure) {
    toast.error(errorText(failure));
  }
}
