// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { SearchPicker } from './SearchPicker';

interface Person {
  id: number;
  name: string;
  nameArabic: string;
  phone: string;
}

const people: Person[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: i + 1,
  name: `Customer ${i + 1}`,
  nameArabic: i === 4321 ? 'شركة النور' : `زبون ${i + 1}`,
  phone: `0770${String(i).padStart(6, '0')}`,
}));

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => act(() => render(null, host)));

function open(value: number | null = null, clearable = true, entries: Person[] = people, searching = false) {
  const onChoose = vi.fn();
  act(() =>
    render(
      <SearchPicker
        entries={entries}
        searching={searching}
        value={value}
        entryKey={(person) => person.id}
        label={(person) => person.name}
        searchTexts={(person) => [person.name, person.nameArabic, person.phone]}
        onChoose={onChoose}
        placeholder="Select a customer…"
        clearable={clearable}
        noResults="No results found"
      />,
      host,
    ),
  );
  return onChoose;
}

const field = () => host.querySelector<HTMLInputElement>('input[role="combobox"]')!;
const options = () => [...host.querySelectorAll<HTMLElement>('[role="option"]')].map((option) => option.textContent);
const key = (name: string) => act(() => void field().dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true })));
function type(text: string) {
  act(() => {
    field().value = text;
    field().dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const focus = () => act(() => void field().dispatchEvent(new FocusEvent('focus')));

describe('the search picker', () => {
  test('shows the chosen entry, and on opening the placeholder entry first with only a window of rows drawn', () => {
    open(3);
    expect(field().value).toBe('Customer 3');
    focus();
    expect(field().value).toBe('');
    expect(options()[0]).toBe('Select a customer…');
    expect(options().length).toBeLessThan(40);
  });

  test.each([
    ['an English name, any case', 'customer 9999', ['Customer 9999']],
    ['an Arabic name', '  النور ', ['Customer 4322']],
    ['a phone number', '0770000041', ['Customer 42']],
    ['nothing', 'zzz', []],
  ])('filters by %s', (_name, query, expected) => {
    open();
    focus();
    type(query);
    expect(options()).toEqual(expected);
    if (expected.length === 0) expect(host.textContent).toContain('No results found');
  });

  test('Up, Down and Enter choose from the keyboard; Escape closes without choosing', () => {
    const onChoose = open();
    focus();
    type('customer 100');
    key('ArrowDown');
    key('ArrowDown');
    key('ArrowUp');
    key('Enter');
    expect(onChoose).toHaveBeenCalledWith(people[1000 - 1]);
    expect(host.querySelector('[role="listbox"]')).toBeNull();

    onChoose.mockClear();
    key('ArrowDown');
    expect(host.querySelector('[role="listbox"]')).not.toBeNull();
    key('Escape');
    expect(host.querySelector('[role="listbox"]')).toBeNull();
    expect(onChoose).not.toHaveBeenCalled();
  });

  test('the placeholder entry chooses none', () => {
    const onChoose = open(5);
    focus();
    key('Enter');
    expect(onChoose).toHaveBeenCalledWith(null);
  });

  test('Enter typed before the search answers chooses the first entry found once it does', () => {
    // The entries still answer the previous search ("Customer 1…"); the Arabic name is being searched.
    const onChoose = open(null, false, people.slice(0, 50), true);
    focus();
    type('النور');
    key('Enter');
    expect(onChoose).not.toHaveBeenCalled();
    const answered = open(null, false, [people[4321]], false);
    expect(answered).toHaveBeenCalledWith(people[4321]);
  });
});
