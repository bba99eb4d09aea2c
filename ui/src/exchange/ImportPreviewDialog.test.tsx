// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test, vi } from 'vitest';
import type { ImportResult } from '../records/exchange';
import { toastList } from '../ui/toasts';
import { ImportPreviewDialog } from './ImportPreviewDialog';

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => {
  act(() => render(null, host));
  toastList.set([]);
});

const twoItems: ImportResult = {
  items: [
    { row: 2, productId: 7, description: 'Cable', descriptionArabic: 'كابل', quantity: 2, unitPrice: 1500, matchedProduct: true },
    { row: 4, productId: null, description: 'Labour', descriptionArabic: '', quantity: 1.5, unitPrice: 0.125, matchedProduct: false },
  ],
  errors: [{ row: 3, reason: 'badQuantity' }],
};

function open(result: ImportResult, hasLines: boolean) {
  const onConfirm = vi.fn();
  const onClose = vi.fn();
  act(() =>
    render(
      <ImportPreviewDialog fileName="items.xlsx" result={result} currency="USD" hasLines={hasLines} onConfirm={onConfirm} onClose={onClose} />,
      host,
    ),
  );
  const text = () => document.querySelector('[role="dialog"]')!.textContent!;
  const confirmButton = () => [...document.querySelectorAll('button')].find((b) => b.textContent!.startsWith('Import '))!;
  return { onConfirm, onClose, text, confirmButton };
}

describe('import preview', () => {
  test('shows the items with their totals, the skipped rows with reasons, and confirms with the chosen mode', () => {
    const { onConfirm, onClose, text, confirmButton } = open(twoItems, true);
    expect(text()).toContain('2 items ready');
    expect(text()).toContain('1 rows skipped');
    expect(text()).toContain('Row 3: quantity must be a number greater than zero');
    expect(text()).toContain('Saved product');
    expect(text()).toContain('3,000.00'); // 2 × 1,500
    expect(text()).toContain('0.19'); // 1.5 × 0.125, rounded to cents
    act(() => (document.querySelectorAll<HTMLInputElement>('input[type="radio"]')[1]).click());
    act(() => confirmButton().click());
    expect(onConfirm).toHaveBeenCalledWith(true);
    expect(onClose).toHaveBeenCalled();
    expect(toastList.get().map((toast) => toast.message)).toEqual(['2 items imported']);
  });

  test('adds by default, and asks nothing when the editor holds no lines', () => {
    const withLines = open(twoItems, true);
    act(() => withLines.confirmButton().click());
    expect(withLines.onConfirm).toHaveBeenCalledWith(false);
    open(twoItems, false);
    expect(document.querySelectorAll('input[type="radio"]')).toHaveLength(0);
  });

  test('says before importing how the file was read and where it was cut', () => {
    const { text } = open(
      { ...twoItems, errors: [{ row: 5, reason: 'noValue' }], notices: [{ notice: 'windows1256' }, { notice: 'rowLimit', count: 10000 }] },
      false,
    );
    expect(text()).toContain('it was read as Arabic Windows text (Windows-1256). Check the names below before importing.');
    expect(text()).toContain('Only the first 10000 rows of this file were read.');
    expect(text()).toContain('Row 5: a formula without a saved result');
    expect(document.querySelectorAll('.import-notice[role="status"]')).toHaveLength(2);
  });

  test('a file without items says so and cannot be confirmed', () => {
    const { text, confirmButton } = open({ items: [], errors: [] }, true);
    expect(text()).toContain('No items found in this file.');
    expect(confirmButton().disabled).toBe(true);
    expect(document.querySelectorAll('input[type="radio"]')).toHaveLength(0);
  });
});
