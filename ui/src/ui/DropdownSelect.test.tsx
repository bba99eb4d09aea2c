// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { DropdownSelect } from './DropdownSelect';

interface Company {
  id: number;
  name: string;
}

const companies: Company[] = [
  { id: 10, name: 'Acme Trading' },
  { id: 20, name: 'Babylon Supplies' },
  { id: 30, name: 'مؤسسة الفرات للتجارة' },
  { id: 40, name: 'Basra Logistics' },
];

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => act(() => render(null, host)));

function draw(value = 20) {
  const onChoose = vi.fn();
  act(() =>
    render(
      <>
        <span id="label">Company</span>
        <DropdownSelect entries={companies} value={value} entryKey={(c) => c.id} label={(c) => c.name} onChoose={onChoose} labelledBy="label" />
      </>,
      host,
    ),
  );
  return onChoose;
}

const field = () => host.querySelector<HTMLElement>('[role="combobox"]')!;
const isOpen = () => field().getAttribute('aria-expanded') === 'true';
/** The name of the entry the keyboard is on, or null while the list is closed. */
const active = () => {
  const id = field().getAttribute('aria-activedescendant');
  return id ? document.getElementById(id)!.textContent : null;
};
const press = (...keys: string[]) => {
  for (const key of keys) act(() => void field().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
};

describe('the drop-down select', () => {
  test('shows the chosen name, names the field by its label and keeps the list out of the page until opened', () => {
    draw();
    expect(field().textContent).toBe('Babylon Supplies');
    expect(field().getAttribute('aria-labelledby')).toBe('label');
    expect(host.querySelector('[role="listbox"]')).toBeNull();
    press('ArrowDown');
    const options = [...host.querySelectorAll('[role="option"]')];
    expect(options.map((option) => option.textContent)).toEqual(companies.map((c) => c.name));
    expect(options.map((option) => option.getAttribute('aria-selected'))).toEqual(['false', 'true', 'false', 'false']);
    // Each name takes its own direction, whatever the interface's.
    expect(options.every((option) => option.getAttribute('dir') === 'auto')).toBe(true);
  });

  test.each([
    { keys: ['ArrowDown'], active: 'Babylon Supplies' },
    { keys: ['Enter'], active: 'Babylon Supplies' },
    { keys: [' '], active: 'Babylon Supplies' },
    { keys: ['ArrowDown', 'ArrowDown'], active: 'مؤسسة الفرات للتجارة' },
    { keys: ['ArrowUp', 'ArrowUp', 'ArrowUp'], active: 'Acme Trading' },
    { keys: ['End', 'ArrowDown'], active: 'Basra Logistics' },
    { keys: ['ArrowDown', 'Home'], active: 'Acme Trading' },
    { keys: ['PageDown'], active: 'Basra Logistics' },
    { keys: ['b'], active: 'Basra Logistics' },
    { keys: ['م'], active: 'مؤسسة الفرات للتجارة' },
    { keys: ['A'], active: 'Acme Trading' },
  ])('$keys opens the list on $active', ({ keys, active: expected }) => {
    draw();
    press(...keys);
    expect(isOpen()).toBe(true);
    expect(active()).toBe(expected);
  });

  test('Enter chooses the entry the keyboard is on; Escape and Tab close without choosing', () => {
    const onChoose = draw();
    press('ArrowDown', 'ArrowDown', 'Escape');
    expect([isOpen(), active()]).toEqual([false, null]);
    press('End', 'Tab');
    expect(isOpen()).toBe(false);
    expect(onChoose).not.toHaveBeenCalled();
    press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    expect(isOpen()).toBe(false);
    expect(onChoose).toHaveBeenCalledExactlyOnceWith(companies[3]);
  });

  test('choosing the entry already chosen only closes the list', () => {
    const onChoose = draw();
    press('ArrowDown', 'Enter');
    act(() => field().click());
    act(() => host.querySelectorAll<HTMLElement>('[role="option"]')[1].click());
    expect(isOpen()).toBe(false);
    expect(onChoose).not.toHaveBeenCalled();
  });

  test('a pointer chooses an entry, and a press outside closes the list', () => {
    const onChoose = draw();
    act(() => field().click());
    act(() => void document.body.dispatchEvent(new Event('pointerdown', { bubbles: true })));
    expect(isOpen()).toBe(false);
    act(() => field().click());
    act(() => host.querySelectorAll<HTMLElement>('[role="option"]')[2].click());
    expect(onChoose).toHaveBeenCalledExactlyOnceWith(companies[2]);
  });

  test('letters typed together find the entry that starts with all of them', () => {
    draw(10);
    press('b', 'a', 's');
    expect(active()).toBe('Basra Logistics');
    press('Escape', 'b', 'a', 'b');
    expect(active()).toBe('Babylon Supplies');
  });
});
