import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { dismiss, toast, toastList } from './toasts';

beforeEach(() => {
  vi.useFakeTimers();
  toastList.set([]);
});
afterEach(() => vi.useRealTimers());

const messages = () => toastList.get().map((item) => item.message);

describe('toasts', () => {
  test('two errors shown 1 s apart leave 6 s after each was shown, in that order', () => {
    toast.error('first');
    vi.advanceTimersByTime(1000);
    toast.error('second');
    expect(messages()).toEqual(['first', 'second']);
    vi.advanceTimersByTime(4999);
    expect(messages()).toEqual(['first', 'second']);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual(['second']);
    vi.advanceTimersByTime(999);
    expect(messages()).toEqual(['second']);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual([]);
  });

  test('a success leaves after 3 s, and ids only grow', () => {
    const first = toast.success('saved');
    vi.advanceTimersByTime(2999);
    expect(messages()).toEqual(['saved']);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual([]);
    expect(toast.success('again')).toBeGreaterThan(first);
  });

  test('dismissing early removes the toast, and its timer later does nothing', () => {
    const id = toast.error('gone');
    toast.success('stays');
    dismiss(id);
    dismiss(id);
    expect(messages()).toEqual(['stays']);
    vi.advanceTimersByTime(6000);
    expect(messages()).toEqual([]);
  });
});
