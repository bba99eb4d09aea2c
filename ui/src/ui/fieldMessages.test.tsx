// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, test } from 'vitest';
import { Field, TextInput } from './fields';

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => act(() => render(null, host)));

test.each([
  ['an error', { error: 'Customer is required' }, 'Customer is required', 'true'],
  ['a hint', { hint: 'As printed' }, 'As printed', null],
  ['nothing', {}, null, null],
])('a field with %s describes its control by it', (_case, message, described, invalid) => {
  act(() => render(<TextInput label="Name" value="" {...message} />, host));
  const input = host.querySelector('input')!;
  const id = input.getAttribute('aria-describedby');
  expect(id ? document.getElementById(id)?.textContent : null).toBe(described);
  expect(input.getAttribute('aria-invalid')).toBe(invalid);
});

test('a group of controls is named by its label', () => {
  act(() =>
    render(
      <Field label="Logo" group>
        <button type="button">Upload</button>
      </Field>,
      host,
    ),
  );
  const group = host.querySelector('[role="group"]')!;
  expect(document.getElementById(group.getAttribute('aria-labelledby')!)?.textContent).toBe('Logo');
});
