// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test } from 'vitest';
import { DecimalField } from './fields';

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => act(() => render(null, host)));

/** Types one character as a browser does: announces it, puts it over the selection, then reports the edit. */
function typeKey(input: HTMLInputElement, key: string) {
  const start = input.selectionStart!;
  const end = input.selectionEnd!;
  const announced = new InputEvent('beforeinput', { inputType: 'insertText', data: key, bubbles: true, cancelable: true });
  act(() => void input.dispatchEvent(announced));
  if (announced.defaultPrevented) return;
  input.value = input.value.slice(0, start) + key + input.value.slice(end);
  input.setSelectionRange(start + key.length, start + key.length);
  act(() => void input.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: key, bubbles: true })));
}

function field(value: number, allowNegative = false) {
  const reported: number[] = [];
  act(() => render(<DecimalField value={value} onChange={(number) => reported.push(number)} allowNegative={allowNegative} />, host));
  const input = host.querySelector('input')!;
  return { input, reported };
}

describe('a decimal field', () => {
  // Each case starts from the field's text with the given selection, then types the keys one by one.
  test.each([
    ['"-2" over a selected quantity of 1', 1, [0, 1], '-2', false, '2', 2],
    ['a dollar sign and 15 over a selected price of 20', 20, [0, 2], '$15', false, '15', 15],
    ['"-10" over a selected discount of 5', 5, [0, 1], '-10', false, '10', 10],
    ['"-50" over a selected payment of 82.44', 82.44, [0, 5], '-50', false, '50', 50],
    ['a letter in the middle of a selection', 12.5, [1, 3], 'x', false, '12.5', 12.5],
    ['a second point after the first', 1.5, [3, 3], '.', false, '1.5', 1.5],
    ['"-10" over a selection where negatives are allowed', 5, [0, 1], '-10', true, '-10', -10],
    ['a minus after a digit where negatives are allowed', 5, [1, 1], '-', true, '5', 5],
    ['Arabic-Indic digits with the Arabic decimal separator', 0, [0, 1], '١٢٫٥', false, '12.5', 12.5],
  ] as const)('typing %s', (_case, value, [start, end], keys, allowNegative, text, number) => {
    const { input, reported } = field(value, allowNegative);
    input.setSelectionRange(start, end);
    for (const key of keys) typeKey(input, key);
    expect(input.value).toBe(text);
    expect(reported.at(-1) ?? value).toBe(number);
  });

  test.each([
    ['a whole text selected', 82.44, [0, 5]],
    ['part of the text selected', 1234.5, [1, 4]],
    ['the caret between two digits', 120, [2, 2]],
  ] as const)('a refused keystroke with %s leaves the text and the selection as they were', (_case, value, [start, end]) => {
    const { input, reported } = field(value);
    input.setSelectionRange(start, end, 'backward');
    const before = input.value;
    for (const key of ['-', 'a', '$', ' ']) {
      typeKey(input, key);
      expect([input.value, input.selectionStart, input.selectionEnd, input.selectionDirection]).toEqual([before, start, end, 'backward']);
    }
    expect(reported).toEqual([]);
  });
});
