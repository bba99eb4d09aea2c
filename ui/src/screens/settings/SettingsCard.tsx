import type { ComponentChildren } from 'preact';
import { t } from '../../i18n';
import { Button } from '../../ui/Button';

interface Props {
  title: ComponentChildren;
  saving: boolean;
  onSave(): void;
  children: ComponentChildren;
}

/** A card of settings fields with its Save button below them; Enter in a field saves too. */
export function SettingsCard({ title, saving, onSave, children }: Props) {
  return (
    <form
      class="card"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        onSave();
      }}
    >
      <div class="card-header">
        <h2>{title}</h2>
      </div>
      <div class="card-body">{children}</div>
      <div class="settings-footer">
        <Button variant="primary" type="submit" icon="check" disabled={saving}>
          {t('common:actions.save')}
        </Button>
      </div>
    </form>
  );
}
