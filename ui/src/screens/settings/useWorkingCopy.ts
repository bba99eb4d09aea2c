// A tab's working copy of some settings fields: taken from the store when the
// tab opens, edited freely, written through the store's `update` on Save.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { t } from '../../i18n';
import type { AppSettings } from '../../records/settings';
import { getSettings, update } from '../../state/settings';
import { toast } from '../../ui/toasts';
import { settingsErrorText } from './settingsError';

type TextField<Fields> = { [Name in keyof Fields]: Fields[Name] extends string ? Name : never }[keyof Fields];

export function useWorkingCopy<Name extends keyof AppSettings>(fields: readonly Name[]) {
  type Fields = Pick<AppSettings, Name>;
  const stored = () => {
    const settings = getSettings();
    return Object.fromEntries(fields.map((name) => [name, settings[name]])) as Fields;
  };
  const [copy, setCopy] = useState<Fields>(stored);
  const [saving, setSaving] = useState(false);

  const set = <Field extends Name>(name: Field, value: Fields[Field]) => setCopy((current) => ({ ...current, [name]: value }));

  /** The value and input handler of a text field. */
  const text = (name: TextField<Fields> & Name) => ({
    value: copy[name] as string,
    onInput: (event: JSX.TargetedEvent<HTMLInputElement | HTMLTextAreaElement>) =>
      set(name, event.currentTarget.value as Fields[typeof name]),
  });

  /**
   * Writes the copy (after `correct`) and then shows what was stored, corrections included;
   * a failure leaves the copy as edited.
   */
  const save = async (correct: (fields: Fields) => Fields = (fields) => fields) => {
    if (saving) return;
    setSaving(true);
    try {
      await update(correct(copy));
      setCopy(stored());
      toast.success(t('common:messages.saved'));
    } catch (failure) {
      toast.error(settingsErrorText(failure));
    } finally {
      setSaving(false);
    }
  };

  return { copy, set, text, saving, save };
}
