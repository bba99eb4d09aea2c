// Form fields: a label above the control, then the error (or the hint).
import { cloneElement, type ComponentChildren, type JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useUniqueId } from './useUniqueId';

interface FieldOptions {
  label?: ComponentChildren;
  hint?: ComponentChildren;
  error?: ComponentChildren;
  /** A grouping element for several controls instead of a label element. */
  group?: boolean;
  class?: string;
  /** The id of the error or hint line, which the control names as its description. */
  messageId?: string;
}

export function Field({ label, hint, error, group, class: extra, messageId, children }: FieldOptions & { children: ComponentChildren }) {
  const classes = ['field', extra ?? ''].filter(Boolean).join(' ');
  // A group is named by its label as a label element names its control.
  const labelId = useUniqueId();
  const body = (
    <>
      {label !== undefined && (
        <span class="field-label" id={group ? labelId : undefined}>
          {label}
        </span>
      )}
      {children}
      {error ? (
        <span class="field-error" id={messageId}>
          {error}
        </span>
      ) : hint ? (
        <span class="field-hint" id={messageId}>
          {hint}
        </span>
      ) : null}
    </>
  );
  return group ? (
    <div class={classes} role="group" aria-labelledby={label !== undefined ? labelId : undefined}>
      {body}
    </div>
  ) : (
    <label class={classes}>{body}</label>
  );
}

const bare = (options: FieldOptions) => options.label === undefined && !options.hint && !options.error;

/**
 * The control inside its field, described by the field's error or hint and
 * marked invalid while it has an error. Call it during a component's render:
 * it uses a hook.
 */
function wrap(options: FieldOptions & { fieldClass?: string }, control: JSX.Element) {
  const messageId = useUniqueId();
  if (bare(options)) return control;
  const described = cloneElement(control, {
    'aria-invalid': options.error ? true : undefined,
    'aria-describedby': options.error || options.hint ? messageId : undefined,
  });
  return (
    <Field label={options.label} hint={options.hint} error={options.error} class={options.fieldClass} messageId={messageId}>
      {described}
    </Field>
  );
}

type InputProps = Omit<JSX.InputHTMLAttributes<HTMLInputElement>, 'label'> & {
  label?: ComponentChildren;
  hint?: ComponentChildren;
  error?: ComponentChildren;
  /** Right-to-left input marked Arabic, whatever the interface language. */
  arabic?: boolean;
  fieldClass?: string;
};

// Dates, e-mail addresses, phone numbers and web addresses read left to right in either language;
// a right-to-left date field would show its parts in reverse order ("2026/14/12").
const leftToRightTypes = new Set(['date', 'email', 'tel', 'url', 'number']);

export function TextInput({ label, hint, error, arabic, fieldClass, class: extra, ...input }: InputProps) {
  const classes = ['input', error ? 'has-error' : '', (extra as string | undefined) ?? ''].filter(Boolean).join(' ');
  const direction = arabic ? ({ dir: 'rtl', lang: 'ar' } as const) : leftToRightTypes.has(String(input.type)) ? ({ dir: 'ltr' } as const) : {};
  return wrap({ label, hint, error, fieldClass }, <input type="text" class={classes} {...direction} {...input} />);
}

type AreaProps = Omit<JSX.TextareaHTMLAttributes<HTMLTextAreaElement>, 'label'> & {
  label?: ComponentChildren;
  hint?: ComponentChildren;
  error?: ComponentChildren;
  arabic?: boolean;
  fieldClass?: string;
};

export function TextArea({ label, hint, error, arabic, fieldClass, class: extra, ...area }: AreaProps) {
  const classes = ['textarea', error ? 'has-error' : '', (extra as string | undefined) ?? ''].filter(Boolean).join(' ');
  return wrap(
    { label, hint, error, fieldClass },
    <textarea class={classes} {...(arabic ? { dir: 'rtl', lang: 'ar' } : {})} {...area} />,
  );
}

export interface SelectOption {
  value: string;
  label: string;
}

type SelectProps = Omit<JSX.SelectHTMLAttributes<HTMLSelectElement>, 'label' | 'value' | 'onChange'> & {
  options: readonly SelectOption[];
  value: string;
  onChange(value: string): void;
  placeholder?: string;
  label?: ComponentChildren;
  hint?: ComponentChildren;
  error?: ComponentChildren;
  fieldClass?: string;
};

export function SelectField({ options, value, onChange, placeholder, label, hint, error, fieldClass, class: extra, ...select }: SelectProps) {
  const classes = ['select', (extra as string | undefined) ?? ''].filter(Boolean).join(' ');
  return wrap(
    { label, hint, error, fieldClass },
    <select class={classes} value={value} onChange={(event) => onChange(event.currentTarget.value)} {...select}>
      {placeholder !== undefined && <option value="">{placeholder}</option>}
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>,
  );
}

const arabicIndic = /[\u0660-\u0669]/g;
const extendedArabicIndic = /[\u06f0-\u06f9]/g;

/**
 * The text a decimal field keeps for a typed text, or null when the edit is
 * refused: Arabic-Indic digits become 0–9, the Arabic decimal separator a
 * point, commas go; then only digits with one optional point (and a leading
 * minus when negatives are allowed) pass.
 */
export function acceptDecimalText(typed: string, allowNegative = false): string | null {
  const text = typed
    .replace(arabicIndic, (digit) => String(digit.charCodeAt(0) - 0x0660))
    .replace(extendedArabicIndic, (digit) => String(digit.charCodeAt(0) - 0x06f0))
    .replace(/\u066b/g, '.')
    .replace(/,/g, '');
  return (allowNegative ? /^-?\d*\.?\d*$/ : /^\d*\.?\d*$/).test(text) ? text : null;
}

/** The number a decimal text spells; a text that spells none (empty, ".", "-") is 0. */
export function decimalValue(text: string): number {
  const value = Number(text);
  return text.trim() === '' || !Number.isFinite(value) ? 0 : value;
}

type DecimalProps = Omit<InputProps, 'value' | 'onChange' | 'onInput' | 'arabic'> & {
  value: number;
  onChange(value: number): void;
  allowNegative?: boolean;
};

/** A text field's selection: where it starts and ends, and which end the caret is at. */
type Selection = [start: number, end: number, direction: 'forward' | 'backward' | 'none'];

const selectionOf = (element: HTMLInputElement): Selection | null =>
  element.selectionStart === null || element.selectionEnd === null
    ? null
    : [element.selectionStart, element.selectionEnd, element.selectionDirection ?? 'none'];

export function DecimalField({ value, onChange, allowNegative = false, label, hint, error, fieldClass, class: extra, ...input }: DecimalProps) {
  const [text, setText] = useState(() => String(value));
  const textRef = useRef(text);
  textRef.current = text;
  // The selection as the edit began: a refused edit puts it back with the text, so that a keystroke
  // typed next still replaces what was selected ("1" selected, "-" refused, "2" gives 2, not 12).
  const selectionBefore = useRef<Selection | null>(null);
  useEffect(() => {
    if (decimalValue(textRef.current) !== value) setText(String(value));
  }, [value]);

  const onBeforeInput = (event: JSX.TargetedEvent<HTMLInputElement>) => {
    selectionBefore.current = selectionOf(event.currentTarget);
  };

  const onInput = (event: JSX.TargetedEvent<HTMLInputElement>) => {
    const element = event.currentTarget;
    const before = selectionBefore.current;
    selectionBefore.current = null;
    const accepted = acceptDecimalText(element.value, allowNegative);
    if (accepted === null) {
      // An edit no beforeinput announced (some input methods) keeps the caret's distance from the end.
      const caret = Math.max(0, (element.selectionStart ?? 0) - (element.value.length - text.length));
      const [start, end, direction] = before ?? [caret, caret, 'none'];
      element.value = text;
      element.setSelectionRange(start, end, direction);
      return;
    }
    if (accepted !== element.value) {
      const caret = Math.max(0, (element.selectionStart ?? 0) - (element.value.length - accepted.length));
      element.value = accepted;
      element.setSelectionRange(caret, caret);
    }
    setText(accepted);
    onChange(decimalValue(accepted));
  };

  const classes = ['input', 'num', error ? 'has-error' : '', (extra as string | undefined) ?? ''].filter(Boolean).join(' ');
  return wrap(
    { label, hint, error, fieldClass },
    <input
      type="text"
      inputMode="decimal"
      dir="ltr"
      class={classes}
      value={text}
      onBeforeInput={onBeforeInput}
      onInput={onInput}
      onFocus={(event) => event.currentTarget.select()}
      {...input}
    />,
  );
}
