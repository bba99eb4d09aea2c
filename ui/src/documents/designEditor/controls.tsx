// The editor's small controls: a card, a select of a design field with its
// translated options, a design text in both languages, a check box, a colour
// row of swatches and a slider.
import type { ComponentChildren } from 'preact';
import { t, type TranslationKey } from '../../i18n';
import { DESIGN_CHOICES, type InvoiceDesign } from '../../records/design';
import { Field, SelectField, TextInput } from '../../ui/fields';

export function Card({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section class="card">
      <header class="card-header">
        <h3>{title}</h3>
      </header>
      <div class="card-body">{children}</div>
    </section>
  );
}

type ChoiceField = keyof typeof DESIGN_CHOICES;

/** The dictionary group of each field's option labels. */
const OPTION_GROUP: Record<ChoiceField, string> = {
  paperSize: 'paperSizes',
  orientation: 'orientations',
  fontSize: 'sizes',
  margin: 'margins',
  headerLayout: 'headerLayouts',
  tableStyle: 'tableStyles',
  logoSize: 'sizes',
  companyNameFontEn: 'fonts',
  companyNameFontAr: 'fonts',
  companyNameSize: 'nameSizes',
  watermarkType: 'watermarkTypes',
  watermarkSize: 'sizes',
  signatureSize: 'sizes',
  companyStampSize: 'sizes',
  companyStampPlacement: 'stampPlacements',
  signOffPosition: 'signOffPositions',
};

/** The select's label, when it is not named after its field. */
const LABEL: Partial<Record<ChoiceField, TranslationKey>> = {
  companyStampPlacement: 'settings:design.stampPlacement',
};

interface DesignSelectProps<F extends ChoiceField> {
  field: F;
  design: InvoiceDesign;
  onChange(value: (typeof DESIGN_CHOICES)[F][number]): void;
  disabled?: boolean;
  /** Layout class of the field (`span-2` for choices too long for half a card). */
  fieldClass?: string;
}

export function DesignSelect<F extends ChoiceField>({ field, design, onChange, disabled, fieldClass }: DesignSelectProps<F>) {
  const options = DESIGN_CHOICES[field].map((value) => ({
    value,
    label: t(`settings:design.${OPTION_GROUP[field]}.${value}` as TranslationKey),
  }));
  return (
    <SelectField
      label={t(LABEL[field] ?? (`settings:design.${field}` as TranslationKey))}
      options={options}
      value={design[field]}
      disabled={disabled}
      fieldClass={fieldClass}
      onChange={(value) => onChange(value as (typeof DESIGN_CHOICES)[F][number])}
    />
  );
}

/** The design's fields that hold a text. */
type TextField = { [K in keyof InvoiceDesign]: InvoiceDesign[K] extends string ? K : never }[keyof InvoiceDesign];

interface BilingualTextProps {
  /** The English field and its Arabic companion, with their labels and placeholders. */
  fields: readonly [TextField, TextField];
  labels: readonly [string, string];
  placeholders?: readonly [string, string];
  design: InvoiceDesign;
  onChange(changes: Partial<InvoiceDesign>): void;
}

/** A text of the design written in English and in Arabic: two fields, each in its own direction. */
export function BilingualText({ fields, labels, placeholders, design, onChange }: BilingualTextProps) {
  return (
    <>
      {fields.map((field, i) => (
        <TextInput
          key={field}
          label={labels[i]}
          {...(i === 0 ? { dir: 'ltr' } : { arabic: true })}
          placeholder={placeholders?.[i]}
          value={design[field]}
          onInput={(event) => onChange({ [field]: event.currentTarget.value })}
        />
      ))}
    </>
  );
}

interface CheckProps {
  label: string;
  checked: boolean;
  onChange(checked: boolean): void;
  strong?: boolean;
  class?: string;
}

export function Check({ label, checked, onChange, strong, class: extra }: CheckProps) {
  return (
    <label class={['check', strong && 'strong', extra].filter(Boolean).join(' ')}>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.currentTarget.checked)} />
      <span>{label}</span>
    </label>
  );
}

const HEX_COLOUR = /^#[0-9a-f]{6}$/i;

interface SwatchesProps {
  label: string;
  colours: readonly string[];
  value: string;
  onChange(colour: string): void;
}

/** Ready-made colours, a swatch that opens the system colour picker, and the value as code. */
export function Swatches({ label, colours, value, onChange }: SwatchesProps) {
  const current = value.toLowerCase();
  const custom = t('settings:design.customColor');
  return (
    <Field label={label} group>
      <div class="swatches">
        {colours.map((colour, index) => (
          <button
            key={`${index}-${colour}`}
            type="button"
            class={colour.toLowerCase() === current ? 'swatch selected' : 'swatch'}
            style={{ background: colour }}
            title={colour}
            aria-label={colour}
            aria-pressed={colour.toLowerCase() === current}
            onClick={() => onChange(colour)}
          />
        ))}
        <label class="swatch swatch-custom" title={custom}>
          <input
            type="color"
            aria-label={custom}
            value={HEX_COLOUR.test(value) ? current : '#000000'}
            onInput={(event) => onChange(event.currentTarget.value)}
          />
        </label>
        <code class="swatch-value">{value}</code>
      </div>
    </Field>
  );
}

interface RangeProps {
  label: string;
  unit: string;
  min: number;
  max: number;
  step: number;
  value: number;
  onChange(value: number): void;
}

/** A slider labelled with its value and unit. */
export function Range({ label, unit, min, max, step, value, onChange }: RangeProps) {
  const text = `${label}: ${value}${unit}`;
  return (
    <label class="field range-field">
      <span class="field-label">{text}</span>
      <input
        type="range"
        min={min}
        max={max}
        step={step}
        value={value}
        onInput={(event) => onChange(Number(event.currentTarget.value))}
      />
    </label>
  );
}
