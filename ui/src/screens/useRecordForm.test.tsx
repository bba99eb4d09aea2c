// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { activeCompanyId } from '../state/settings';
import { TextInput } from '../ui/fields';
import { toastList } from '../ui/toasts';
import { RecordDialog } from './RecordDialog';
import { useRecordForm } from './useRecordForm';

interface Fields {
  name: string;
  nameArabic: string;
}

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => {
  act(() => render(null, host));
  toastList.set([]);
});

function open(options: { id?: number; create?: () => Promise<number>; update?: () => Promise<unknown> } = {}) {
  const create = vi.fn(options.create ?? (async () => 41));
  const update = vi.fn(options.update ?? (async () => null));
  const onSaved = vi.fn();
  function Form() {
    const { text, nameError, saving, submit } = useRecordForm<Fields>({
      initial: () => ({ name: '', nameArabic: '' }),
      id: options.id,
      create,
      update,
      onSaved,
    });
    return (
      <RecordDialog title="Thing" formId="thing-form" saving={saving} onSubmit={submit} onClose={() => {}}>
        <TextInput label="English" error={nameError} {...text('name')} />
        <TextInput label="Arabic" {...text('nameArabic')} />
      </RecordDialog>
    );
  }
  act(() => render(<Form />, host));
  return { create, update, onSaved };
}

const input = (index: number) => document.querySelectorAll<HTMLInputElement>('form#thing-form input')[index];
const saveButton = () => [...document.querySelectorAll<HTMLButtonElement>('.modal-footer button')].find((b) => b.textContent === 'Save')!;

function type(index: number, value: string) {
  act(() => {
    input(index).value = value;
    input(index).dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Lets every pending write settle and the form redraw. */
const settle = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

async function save() {
  act(() => saveButton().click());
  await settle();
}

const toasts = () => toastList.get().map(({ kind, message }) => [kind, message]);

describe('a record form', () => {
  test.each([
    { case: 'blank names are refused as required', names: ['   ', ''], written: null },
    { case: 'an Arabic name alone also stands as the English name', names: ['', ' أحمد '], written: { name: 'أحمد', nameArabic: ' أحمد ' } },
    { case: 'an English name is saved trimmed, in the active company', names: [' Zed ', 'زيد'], written: { name: 'Zed', nameArabic: 'زيد' } },
  ])('$case', async ({ names, written }) => {
    const { create, onSaved } = open();
    type(0, names[0]);
    type(1, names[1]);
    await save();
    if (written) {
      expect(create.mock.calls).toEqual([[activeCompanyId(), written]]);
      expect(onSaved.mock.calls).toEqual([[41]]);
      expect(toasts()).toEqual([['success', 'Saved successfully']]);
    } else {
      expect(create).not.toHaveBeenCalled();
      expect(document.body.textContent).toContain('This field is required');
    }
  });

  test('editing updates the record it was opened on and hands back its id', async () => {
    const { create, update, onSaved } = open({ id: 7 });
    type(0, 'Zed');
    await save();
    expect(create).not.toHaveBeenCalled();
    expect(update.mock.calls).toEqual([[7, { name: 'Zed', nameArabic: '' }]]);
    expect(onSaved.mock.calls).toEqual([[7]]);
  });

  test('a failed save toasts the failure and leaves the form open and savable', async () => {
    const { onSaved } = open({ create: () => Promise.reject(new Error('disk full')) });
    type(0, 'Zed');
    await save();
    expect(onSaved).not.toHaveBeenCalled();
    expect(toasts()).toEqual([['error', 'disk full']]);
    expect(input(0).value).toBe('Zed');
    expect(saveButton().disabled).toBe(false);
  });

  test('Save is disabled while a write runs, and submitting again meanwhile writes nothing more', async () => {
    let finish!: (id: number) => void;
    const { create, onSaved } = open({ create: () => new Promise<number>((resolve) => (finish = resolve)) });
    type(0, 'Zed');
    await save();
    expect(saveButton().disabled).toBe(true);
    await act(async () => {
      document.querySelector('form#thing-form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    });
    expect(create).toHaveBeenCalledTimes(1);
    finish(41);
    await settle();
    expect(onSaved.mock.calls).toEqual([[41]]);
    expect(saveButton().disabled).toBe(false);
  });
});
