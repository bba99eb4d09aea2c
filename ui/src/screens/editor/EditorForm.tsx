// The document being written: header, lines, notes and totals, with the
// live totals, the number rule, saving, Ctrl/Cmd+S, and the question asked
// before unsaved changes are left behind.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { confirmAction } from '../../platform/host';
import type { InvoiceDraft } from '../../records/invoices';
import { computeTotals } from '../../records/money';
import { holdScreen, navigate } from '../../state/router';
import { refreshCompanies } from '../../state/settings';
import { Button } from '../../ui/Button';
import { TextArea } from '../../ui/fields';
import { Page } from '../../ui/Page';
import { toast } from '../../ui/toasts';
import { useSave } from '../../ui/useSave';
import { addProductLine, changeLine, checkDraft, draftSignature, importLines, newLine, removeLine, typedNumber, type FieldErrors } from './draft';
import { ItemImport } from './ItemImport';
import { HeaderCard } from './HeaderCard';
import type { EditorKind, StoredDocument } from './kinds';
import { LineItems, type LineActions } from './LineItems';
import { TotalsPanel } from './TotalsPanel';
import { useCompanyLists } from './useCompanyLists';

export interface EditorStart {
  draft: InvoiceDraft;
  /** The stored document being edited; null for a new one. */
  existing: StoredDocument | null;
  /** Customers, products and numbering come from this company. */
  companyId: number;
}

interface Props {
  facts: EditorKind;
  start: EditorStart;
}

export function EditorForm({ facts, start }: Props) {
  const { existing, companyId } = start;
  const [draft, setDraft] = useState(start.draft);
  const [numberText, setNumberText] = useState(existing?.number ?? '');
  const [automaticNumber, setAutomaticNumber] = useState('');
  const [errors, setErrors] = useState<FieldErrors>({});
  const [focusKey, setFocusKey] = useState<string | null>(null);
  const { saving, save } = useSave();
  const lists = useCompanyLists(companyId, existing?.customer ?? null);
  const root = useRef<HTMLDivElement>(null);
  const numberTyped = useRef(false);

  // A new document's automatic number, unless the user typed one first.
  useEffect(() => {
    if (existing) return;
    let current = true;
    facts.proposeNumber(companyId).then(
      (number) => {
        if (!current) return;
        setAutomaticNumber(number);
        if (!numberTyped.current) setNumberText(number);
      },
      () => undefined, // the field stays as it is; the user may type a number
    );
    return () => {
      current = false;
    };
  }, []);

  const edit = useCallback((changes: Partial<InvoiceDraft>) => setDraft((current) => ({ ...current, ...changes })), []);
  const actions = useMemo<LineActions>(() => {
    const items = (change: (lines: InvoiceDraft['items']) => InvoiceDraft['items']) =>
      setDraft((current) => ({ ...current, items: change(current.items) }));
    return {
      change: (key, changes) => items((lines) => changeLine(lines, key, changes)),
      remove: (key) => items((lines) => removeLine(lines, key)),
      add() {
        const line = newLine();
        items((lines) => [...lines, line]);
        setFocusKey(line.key);
      },
      addProduct: (product) => items((lines) => addProductLine(lines, product)),
      import: (imported, replace) => items((lines) => importLines(lines, imported, replace)),
    };
  }, []);

  const totals = useMemo(
    () => computeTotals(draft.items, draft.discount, draft.taxRate, existing?.paid ?? 0, draft.currency),
    [draft.items, draft.discount, draft.taxRate, draft.currency],
  );

  const onNumber = (text: string) => {
    numberTyped.current = true;
    setNumberText(text);
  };

  const submit = () => {
    if (saving) return;
    const { errors: found, document } = checkDraft(draft, numberText, {
      noCustomer: t('invoice:errors.noCustomer'),
      noItems: t('invoice:errors.noItems'),
      required: t('common:messages.required'),
    });
    setErrors(found);
    if (!document) return;
    const typed = typedNumber(numberText, existing ? existing.number : automaticNumber);
    const write = async () => {
      if (existing) {
        await facts.update(existing.id, document, typed);
        return existing.id;
      }
      const id = await facts.create(document, companyId, typed);
      // The document is saved: a failed refresh of the company list only leaves its counts behind.
      await refreshCompanies().catch((failure: unknown) => toast.error(errorText(failure)));
      return id;
    };
    const claimNumber = (failure: string) => {
      if (failure !== 'numberInUse') return false;
      setErrors({ ...found, number: t(facts.texts.numberInUse) });
      return true;
    };
    void save(write, (id) => navigate(facts.viewPath(id), { replace: true }), claimNumber);
  };

  // What was opened, to tell an untouched document from a changed one.
  const baseline = useMemo(() => draftSignature(start.draft), []);
  const state = useRef({ draft, numberText, automaticNumber, submit });
  state.current = { draft, numberText, automaticNumber, submit };

  useEffect(
    () =>
      holdScreen(async () => {
        const now = state.current;
        const reference = existing ? existing.number : now.automaticNumber;
        const changed = draftSignature(now.draft) !== baseline || now.numberText.trim() !== reference;
        return !changed || confirmAction(t('common:messages.unsavedChanges'));
      }),
    [],
  );

  // Ctrl+S (Cmd+S) saves, unless a dialog above the editor has the keyboard.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 's') return;
      const target = event.target as Node | null;
      if (target && target !== document.body && !root.current?.contains(target)) return;
      event.preventDefault();
      state.current.submit();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const paid = facts.kind === 'invoice' && !!existing && existing.paid > 0;
  const title = existing ? `${t(facts.texts.edit)} ${existing.number}` : t(facts.texts.create);
  const actionsBar = (
    <>
      <Button icon="back" onClick={() => window.history.back()}>
        {t('common:actions.back')}
      </Button>
      <Button variant="primary" icon="check" disabled={saving} onClick={submit}>
        {t(facts.texts.save)}
      </Button>
    </>
  );

  return (
    <div ref={root} class="document-editor">
      <Page title={title} actions={actionsBar}>
        <div class="stack">
          <HeaderCard
            facts={facts}
            draft={draft}
            edit={edit}
            numberText={numberText}
            onNumber={onNumber}
            companyId={companyId}
            lists={lists}
            errors={errors}
            currencyLocked={paid}
          />
          <LineItems
            items={draft.items}
            currency={draft.currency}
            products={lists.products}
            actions={actions}
            error={errors.items}
            focusKey={focusKey}
            extra={<ItemImport companyId={companyId} currency={draft.currency} items={draft.items} onImport={actions.import} />}
          />
          <div class="grid grid-2 editor-bottom">
            <section class="card">
              <div class="card-body stack editor-notes">
                <TextArea label={t('invoice:notes')} dir="ltr" value={draft.notes} onInput={(event) => edit({ notes: event.currentTarget.value })} />
                <TextArea
                  label={t('invoice:notesArabic')}
                  arabic
                  value={draft.notesArabic}
                  onInput={(event) => edit({ notesArabic: event.currentTarget.value })}
                />
              </div>
            </section>
            <TotalsPanel
              totals={totals}
              currency={draft.currency}
              discount={draft.discount}
              taxRate={draft.taxRate}
              onDiscount={(discount) => edit({ discount })}
              onTaxRate={(taxRate) => edit({ taxRate })}
              showPaid={paid}
            />
          </div>
        </div>
      </Page>
    </div>
  );
}
