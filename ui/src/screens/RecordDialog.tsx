import type { ComponentChildren } from 'preact';
import { t } from '../i18n';
import { Button } from '../ui/Button';
import { Modal } from '../ui/Modal';

interface Props {
  title: string;
  /** The id of the form, which the Save button submits from the footer. */
  formId: string;
  size?: 'md' | 'lg';
  saving: boolean;
  /** The submit button's text; "Save" unless given. */
  submitLabel?: string;
  onSubmit(event: Event): void;
  onClose(): void;
  /** The form's fields, laid out two to a row. */
  children: ComponentChildren;
}

/** The frame of a record's add / edit form: a dialog with Cancel and Save (or another submit label). */
export function RecordDialog({ title, formId, size, saving, submitLabel, onSubmit, onClose, children }: Props) {
  return (
    <Modal
      title={title}
      size={size}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{t('common:actions.cancel')}</Button>
          <Button variant="primary" type="submit" form={formId} disabled={saving}>
            {submitLabel ?? t('common:actions.save')}
          </Button>
        </>
      }
    >
      <form id={formId} class="grid grid-2" onSubmit={onSubmit} noValidate>
        {children}
      </form>
    </Modal>
  );
}
