// Saving from a dialog: the Save button stays disabled while the write runs,
// "Saved" is toasted once it lands, and a failure is toasted with the dialog
// left open so nothing typed is lost.
import { useState } from 'preact/hooks';
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { toast } from './toasts';

export interface Save {
  /** True while a write runs. */
  saving: boolean;
  /**
   * Runs the write and hands its answer to `onSaved`; never rejects. A failure
   * is toasted unless `claim` takes its text (to show it under a field) and returns true.
   */
  save<Answer>(write: () => Promise<Answer>, onSaved: (answer: Answer) => void, claim?: (failure: string) => boolean): Promise<void>;
}

export function useSave(): Save {
  const [saving, setSaving] = useState(false);
  const save = async <Answer,>(write: () => Promise<Answer>, onSaved: (answer: Answer) => void, claim?: (failure: string) => boolean) => {
    setSaving(true);
    try {
      const answer = await write();
      toast.success(t('common:messages.saved'));
      onSaved(answer);
    } catch (failure) {
      const text = errorText(failure);
      if (!claim?.(text)) toast.error(text);
    } finally {
      setSaving(false);
    }
  };
  return { saving, save };
}
