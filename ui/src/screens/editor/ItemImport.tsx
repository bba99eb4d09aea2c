// The items card's import buttons: read an .xlsx or .csv file into lines
// after a preview, and save the template workbook to fill in.
import { useState } from 'preact/hooks';
import { ImportPreviewDialog } from '../../exchange/ImportPreviewDialog';
import { t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { pickFile } from '../../platform/files';
import { importPickedItems, saveItemTemplate, type ImportItem, type ImportResult } from '../../records/exchange';
import type { DraftItem } from '../../records/invoices';
import { Button } from '../../ui/Button';
import { toast } from '../../ui/toasts';
import { isBlank } from './draft';

interface Props {
  companyId: number;
  currency: string;
  /** The draft's lines, to say in the preview whether any would be kept. */
  items: readonly DraftItem[];
  onImport(items: readonly ImportItem[], replace: boolean): void;
}

const importFilter = { name: 'Excel / CSV', extensions: ['xlsx', 'csv'] };

export function ItemImport({ companyId, currency, items, onImport }: Props) {
  const [reading, setReading] = useState(false);
  const [preview, setPreview] = useState<{ fileName: string; result: ImportResult } | null>(null);

  const choose = async () => {
    try {
      const picked = await pickFile(importFilter);
      if (!picked) return;
      setReading(true);
      setPreview(await importPickedItems(companyId, picked));
    } catch (failure) {
      const text = errorText(failure);
      toast.error(text === 'unreadable' ? t('invoice:import.readError') : text);
    } finally {
      setReading(false);
    }
  };

  const saveTemplate = async () => {
    try {
      if (await saveItemTemplate(companyId)) toast.success(t('invoice:import.templateSaved'));
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  return (
    <>
      <Button icon="upload" disabled={reading} onClick={() => void choose()}>
        {t('invoice:import.button')}
      </Button>
      <Button icon="download" onClick={() => void saveTemplate()}>
        {t('invoice:import.template')}
      </Button>
      {preview && (
        <ImportPreviewDialog
          fileName={preview.fileName}
          result={preview.result}
          currency={currency}
          hasLines={items.some((line) => !isBlank(line))}
          onConfirm={(replace) => onImport(preview.result.items, replace)}
          onClose={() => setPreview(null)}
        />
      )}
    </>
  );
}
