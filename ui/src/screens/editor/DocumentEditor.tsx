// The editor of an invoice or a proposal at /invoices/new, /invoices/:id/edit,
// /proposals/new and /proposals/:id/edit: it opens the document to write,
// then hands it to the form.
import { useEffect, useState } from 'preact/hooks';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { todayDate } from '../../records/money';
import { navigate } from '../../state/router';
import { activeCompanyId, getSettings } from '../../state/settings';
import { Page } from '../../ui/Page';
import { toast } from '../../ui/toasts';
import { newDraft } from './draft';
import { EditorForm, type EditorStart } from './EditorForm';
import { editorKinds, type DocumentKind } from './kinds';
import './editor.css';

interface Props {
  kind: DocumentKind;
  /** The stored document to edit; absent for a new one. */
  id?: number;
}

type Opening = { state: 'loading' } | { state: 'absent' } | { state: 'open'; start: EditorStart };

export function DocumentEditor({ kind, id }: Props) {
  const facts = editorKinds[kind];
  const [opening, setOpening] = useState<Opening>(() =>
    id === undefined
      ? { state: 'open', start: { draft: newDraft(kind, getSettings(), todayDate()), existing: null, companyId: activeCompanyId() } }
      : { state: 'loading' },
  );

  useEffect(() => {
    if (id === undefined) return;
    // A path such as /invoices/abc/edit names no document.
    if (!Number.isInteger(id)) {
      setOpening({ state: 'absent' });
      return;
    }
    let current = true;
    facts.open(id).then(
      (stored) => {
        if (!current) return;
        if (!stored) setOpening({ state: 'absent' });
        else if (stored.converted) navigate(facts.viewPath(id), { replace: true });
        else setOpening({ state: 'open', start: { draft: stored.draft, existing: stored, companyId: stored.companyId } });
      },
      (failure: unknown) => {
        if (!current) return;
        toast.error(errorText(failure));
        setOpening({ state: 'absent' });
      },
    );
    return () => {
      current = false;
    };
  }, []);

  if (opening.state === 'open') return <EditorForm facts={facts} start={opening.start} />;
  return (
    <Page title={t(id === undefined ? facts.texts.create : facts.texts.edit)}>
      <p class="muted">{t(opening.state === 'loading' ? 'common:messages.loading' : facts.texts.notFound)}</p>
    </Page>
  );
}
