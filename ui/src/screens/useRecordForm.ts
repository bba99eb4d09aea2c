// The state of a record's add / edit form: its fields, the name rule every
// named record follows (an English or an Arabic name is enough; the English
// name falls back to the Arabic one) and the write to the core.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import { activeCompanyId } from '../state/settings';
import { useSave } from '../ui/useSave';

interface NamedFields {
  name: string;
  nameArabic: string;
}

/** The fields that hold text. */
type TextField<Fields> = { [Name in keyof Fields]: Fields[Name] extends string ? Name : never }[keyof Fields];

interface Options<Fields> {
  initial(): Fields;
  /** The record being edited; absent when adding one. */
  id?: number;
  /** The company a new record is added to; the active company when absent. */
  companyId?: number;
  create(companyId: number, fields: Fields): Promise<number>;
  update(id: number, fields: Fields): Promise<unknown>;
  /** Receives the saved record's id (the new id when adding). */
  onSaved(id: number): void;
}

export function useRecordForm<Fields extends NamedFields>({ initial, id, companyId, create, update, onSaved }: Options<Fields>) {
  const [form, setForm] = useState<Fields>(initial);
  const [nameError, setNameError] = useState<string | undefined>(undefined);
  const { saving, save } = useSave();

  const set = <Name extends keyof Fields>(name: Name, value: Fields[Name]) =>
    setForm((current) => ({ ...current, [name]: value }));

  /** The value and input handler of a text field. */
  const text = <Name extends TextField<Fields>>(name: Name) => ({
    value: form[name] as string,
    onInput: (event: JSX.TargetedEvent<HTMLInputElement | HTMLTextAreaElement>) =>
      set(name, event.currentTarget.value as Fields[Name]),
  });

  const submit = (event: Event) => {
    event.preventDefault();
    if (saving) return;
    const name = form.name.trim();
    const nameArabic = form.nameArabic.trim();
    if (!name && !nameArabic) {
      setNameError(t('common:messages.required'));
      return;
    }
    setNameError(undefined);
    const fields = { ...form, name: name || nameArabic };
    const write = async () => {
      if (id === undefined) return create(companyId ?? activeCompanyId(), fields);
      await update(id, fields);
      return id;
    };
    void save(write, onSaved);
  };

  return { form, set, text, nameError, saving, submit };
}
