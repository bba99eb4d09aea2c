// What the views of a stored invoice and a stored proposal share: reading the
// record and its company, the loading and not-found pages, the header with
// its number, badge and page actions, and the outcome of their actions.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { t, type TranslationKey } from '../i18n';
import { errorText } from '../platform/errorText';
import { confirmAction } from '../platform/host';
import { canWritePdf } from '../platform/pdf';
import type { DocumentLanguage } from '../records/money';
import type { AppSettings } from '../records/settings';
import { navigate } from '../state/router';
import { useSettings } from '../state/settings';
import { Button } from '../ui/Button';
import { Page } from '../ui/Page';
import { toast } from '../ui/toasts';
import { pageSettings, saveShownPdf, useDocumentCompany } from './documentCompany';
import { printDocument } from './print';

export type StoredView<T> =
  | { state: 'loading' }
  | { state: 'absent' }
  | {
      state: 'shown';
      record: T;
      /** The active settings overlaid with the document company's profile. */
      settings: AppSettings;
      /** The language the page is shown and printed in; starts at the stored one. */
      language: DocumentLanguage;
      setLanguage(language: DocumentLanguage): void;
    };

/**
 * Reads the record of `id` with `read` (null for none), then its company. Shown only once both
 * are read: printing before then would use another company's design. `reload` reads the record
 * again and keeps the chosen print language.
 */
export function useStoredDocument<T extends { companyId: number; language: DocumentLanguage }>(
  id: number,
  read: (id: number) => Promise<T | null>,
): { view: StoredView<T>; reload(): Promise<T | null> } {
  const { settings: active } = useSettings();
  const [record, setRecord] = useState<T | null | undefined>(undefined);
  const [language, setLanguage] = useState<DocumentLanguage>('en');

  const load = async (first: boolean): Promise<T | null> => {
    // A path such as /invoices/abc names no record.
    if (!Number.isInteger(id)) {
      setRecord(null);
      return null;
    }
    try {
      const found = await read(id);
      setRecord(found);
      if (found && first) setLanguage(found.language);
      return found;
    } catch (failure) {
      toast.error(errorText(failure));
      setRecord(null);
      return null;
    }
  };

  useEffect(() => {
    setRecord(undefined);
    setLanguage('en');
    void load(true);
  }, [id]);

  const profile = useDocumentCompany(id, record ? record.companyId : null);
  const view: StoredView<T> =
    record === null
      ? { state: 'absent' }
      : record === undefined || profile === undefined
        ? { state: 'loading' }
        : { state: 'shown', record, settings: pageSettings(active, profile), language, setLanguage };
  return { view, reload: () => load(false) };
}

interface MessageProps {
  state: 'loading' | 'absent';
  title: TranslationKey;
  notFound: TranslationKey;
  listPath: string;
}

/** The page shown while the record is read, or when there is none; a missing record leaves a way back to its list. */
export function StoredDocumentMessage({ state, title, notFound, listPath }: MessageProps) {
  const back =
    state === 'absent' ? (
      <Button icon="back" onClick={() => navigate(listPath)}>
        {t('common:actions.back')}
      </Button>
    ) : undefined;
  return (
    <Page title={t(title)} actions={back}>
      <p class="muted">{t(state === 'loading' ? 'common:messages.loading' : notFound)}</p>
    </Page>
  );
}

/** The view's heading: the number, left to right, then the status badge. */
export function DocumentTitle({ number, badge }: { number: string; badge: ComponentChildren }) {
  return (
    <span class="view-title">
      <span class="ltr" dir="ltr">
        {number}
      </span>
      {badge}
    </span>
  );
}

interface ActionsProps {
  listPath: string;
  /** Absent where the record may not be edited. */
  editPath: string | null;
  number: string;
  settings: AppSettings;
  printVariant: 'primary' | 'secondary';
}

/** Back to the list, Edit, Save as PDF (where the host writes files) and Print, as the header's actions. */
export function DocumentActions({ listPath, editPath, number, settings, printVariant }: ActionsProps) {
  const design = settings.invoiceDesign;
  return (
    <>
      <Button icon="back" onClick={() => navigate(listPath)}>
        {t('common:actions.back')}
      </Button>
      {editPath && (
        <Button icon="edit" onClick={() => navigate(editPath)}>
          {t('common:actions.edit')}
        </Button>
      )}
      {/* Offered only where a file is written; elsewhere it could only open the print dialog again. */}
      {canWritePdf() && (
        <Button icon="download" onClick={() => saveShownPdf(number, design)}>
          {t('common:actions.savePdf')}
        </Button>
      )}
      <Button variant={printVariant} icon="print" onClick={() => printDocument(number, design)}>
        {t('common:actions.print')}
      </Button>
    </>
  );
}

/**
 * A status change: `busy` while it runs; the record is read again and "Saved" shown, or the
 * failure shown.
 */
export function useStatusChange(reload: () => Promise<unknown>): { busy: boolean; change(write: () => Promise<unknown>): Promise<void> } {
  const [busy, setBusy] = useState(false);
  return {
    busy,
    async change(write) {
      setBusy(true);
      try {
        await write();
        await reload();
        toast.success(t('common:messages.saved'));
      } catch (failure) {
        toast.error(errorText(failure));
      } finally {
        setBusy(false);
      }
    },
  };
}

/** Deletes after asking `question`, then leaves for the list in place of the view. */
export async function deleteDocument(question: string, remove: () => Promise<unknown>, listPath: string): Promise<void> {
  if (!(await confirmAction(question))) return;
  try {
    await remove();
    toast.success(t('common:messages.deleted'));
    navigate(listPath, { replace: true });
  } catch (failure) {
    toast.error(errorText(failure));
  }
}
