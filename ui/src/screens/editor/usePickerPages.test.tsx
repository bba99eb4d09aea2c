// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { PageRequest, PageResult } from '../../records/page';
import { SEARCH_PAUSE_MS } from '../../ui/useSettled';
import { usePickerPages, type PickerPages } from './usePickerPages';

const host = document.createElement('div');
document.body.appendChild(host);
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  act(() => render(null, host));
  vi.useRealTimers();
});

/** A core that answers only when told to: requests wait in `asked` with their answers. */
function heldCore(names: string[]) {
  const asked: Array<{ request: PageRequest; answer(): Promise<void> }> = [];
  const query = (_companyId: number, request: PageRequest) =>
    new Promise<PageResult<string>>((resolve) => {
      const matching = names.filter((name) => name.includes(request.search));
      const rows = matching.slice((request.page - 1) * request.pageSize, request.page * request.pageSize);
      const pageCount = Math.max(1, Math.ceil(matching.length / request.pageSize));
      asked.push({
        request,
        answer: () => act(async () => resolve({ rows, total: matching.length, totalAll: names.length, page: request.page, pageCount })),
      });
    });
  return { asked, query };
}

function mount(query: (companyId: number, request: PageRequest) => Promise<PageResult<string>>) {
  const state: { pages?: PickerPages<string> } = {};
  function Probe() {
    state.pages = usePickerPages(1, query);
    return null;
  }
  act(() => render(<Probe />, host));
  return state as { pages: PickerPages<string> };
}

const names = Array.from({ length: 120 }, (_, i) => `customer ${String(i).padStart(3, '0')}`);

describe('a picker reading its list page by page', () => {
  test('asks for the first page at once, and for the next only when the end is reached', async () => {
    const core = heldCore(names);
    const state = mount(core.query);
    expect(core.asked.map((a) => a.request)).toEqual([{ search: '', page: 1, pageSize: 50 }]);
    act(() => state.pages.more()); // not before the first page is there
    expect(core.asked.length).toBe(1);
    await core.asked[0].answer();
    expect(state.pages.entries.length).toBe(50);
    expect(state.pages.hasAny).toBe(true);
    act(() => state.pages.more());
    await core.asked[1].answer();
    act(() => state.pages.more());
    await core.asked[2].answer();
    expect(state.pages.entries).toEqual(names);
    act(() => state.pages.more()); // the last page was read
    expect(core.asked.map((a) => a.request.page)).toEqual([1, 2, 3]);
  });

  test('keys typed without a pause ask once, for the last text, and an older answer arriving late is dropped', async () => {
    const core = heldCore(names);
    const state = mount(core.query);
    await core.asked[0].answer();
    for (const text of ['c', 'cu', 'cus', '1', '11', '119']) {
      act(() => state.pages.search(text));
      act(() => void vi.advanceTimersByTime(SEARCH_PAUSE_MS / 2));
    }
    act(() => void vi.advanceTimersByTime(SEARCH_PAUSE_MS));
    expect(core.asked.map((a) => a.request.search)).toEqual(['', '119']);

    act(() => state.pages.search('00'));
    act(() => void vi.advanceTimersByTime(SEARCH_PAUSE_MS));
    await core.asked[2].answer();
    await core.asked[1].answer(); // "119", overtaken by "00"
    expect(state.pages.entries).toEqual(['customer 000', 'customer 001', 'customer 002', 'customer 003', 'customer 004', 'customer 005', 'customer 006', 'customer 007', 'customer 008', 'customer 009', 'customer 100']);
  });
});
