// The form field through which a design's picture is chosen: upload (shrunk
// and, for scans, without white paper), background removal with a strength
// slider and an undo, and removal of the picture.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { t } from '../../i18n';
import { Button } from '../../ui/Button';
import { Field } from '../../ui/fields';
import { toast } from '../../ui/toasts';
import { DEFAULT_MAX_SIDE, MAX_FILE_BYTES, prepareImage, removeBackground } from './canvas';
import { DEFAULT_STRENGTH } from './pixels';
import './imageField.css';

const ACCEPTED_TYPES = 'image/png,image/jpeg,image/svg+xml,image/webp';

interface ImageFieldProps {
  label: string;
  /** A data URL, or empty for no picture. */
  value: string;
  onChange(value: string): void;
  /** Drop white paper on upload (scanned signatures and stamps). */
  removeWhite?: boolean;
  /** Offer background removal with its strength slider and undo. */
  backgroundTool?: boolean;
  maxSide?: number;
  className?: string;
}

export function ImageField({ label, value, onChange, removeWhite = false, backgroundTool = false, maxSide = DEFAULT_MAX_SIDE, className }: ImageFieldProps) {
  const [busy, setBusy] = useState(false);
  /** The picture as it was before the current background removal. */
  const [undoCopy, setUndoCopy] = useState<string | null>(null);
  const [strength, setStrength] = useState(DEFAULT_STRENGTH);
  const chooser = useRef<HTMLInputElement>(null);
  // Each removal, undo and removal of the picture takes the next number;
  // a removal reports its result only while its number is still the last.
  const request = useRef(0);

  const upload = async (event: JSX.TargetedEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      if (file.size > MAX_FILE_BYTES) {
        toast.error(t('settings:design.imageTooLarge'));
        return;
      }
      setBusy(true);
      try {
        onChange(await prepareImage(file, { maxSide, removeWhite }));
        setUndoCopy(null);
      } catch {
        toast.error(t('settings:design.imageUnreadable'));
      }
      setBusy(false);
    } finally {
      // Cleared so that choosing the same file again is a change.
      input.value = '';
    }
  };

  const runRemoval = async (source: string, level: number) => {
    const mine = ++request.current;
    setBusy(true);
    try {
      const result = await removeBackground(source, level);
      if (mine !== request.current) return;
      onChange(result);
    } catch {
      if (mine !== request.current) return;
      toast.error(t('settings:design.imageUnreadable'));
    }
    setBusy(false);
  };

  const startRemoval = () => {
    setUndoCopy(value);
    setStrength(DEFAULT_STRENGTH);
    void runRemoval(value, DEFAULT_STRENGTH);
  };

  const changeStrength = (level: number) => {
    setStrength(level);
    // Always from the picture before removal, never from the last result.
    if (undoCopy !== null) void runRemoval(undoCopy, level);
  };

  const undo = () => {
    if (undoCopy === null) return;
    request.current++;
    setBusy(false);
    onChange(undoCopy);
    setUndoCopy(null);
  };

  const removePicture = () => {
    request.current++;
    setBusy(false);
    onChange('');
    setUndoCopy(null);
  };

  const strengthLabel = `${t('settings:design.backgroundStrength')}: ${strength}%`;
  return (
    <Field label={label} group class={['image-field', className].filter(Boolean).join(' ')}>
      <div class="image-field-row">
        {value && (
          <div class="logo-preview checkerboard">
            <img src={value} alt="" />
          </div>
        )}
        <input ref={chooser} type="file" accept={ACCEPTED_TYPES} hidden onChange={upload} />
        <Button icon="upload" size="sm" disabled={busy} onClick={() => chooser.current?.click()}>
          {t('settings:design.uploadImage')}
        </Button>
        {backgroundTool && value && undoCopy === null && (
          <Button size="sm" disabled={busy} onClick={startRemoval}>
            {t('settings:design.removeBackground')}
          </Button>
        )}
        {backgroundTool && undoCopy !== null && (
          <Button size="sm" variant="ghost" onClick={undo}>
            {t('settings:design.undoBackground')}
          </Button>
        )}
        {value && (
          <Button size="sm" variant="ghost" onClick={removePicture}>
            {t('settings:company.removeLogo')}
          </Button>
        )}
      </div>
      {backgroundTool && undoCopy !== null && (
        <div class="background-strength">
          <span class="field-hint">{strengthLabel}</span>
          <input
            type="range"
            min={0}
            max={100}
            step={1}
            value={strength}
            aria-label={strengthLabel}
            onInput={(event) => changeStrength(Number(event.currentTarget.value))}
          />
          <span class="field-hint">{t('settings:design.backgroundHint')}</span>
        </div>
      )}
    </Field>
  );
}
