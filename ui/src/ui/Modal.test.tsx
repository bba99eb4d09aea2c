// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { Modal } from './Modal';

const host = document.createElement('div');
document.body.appendChild(host);
afterEach(() => act(() => render(null, host)));

function open(onClose: () => void) {
  act(() =>
    render(
      <Modal title="Edit" onClose={onClose}>
        <input data-autofocus />
      </Modal>,
      host,
    ),
  );
}

const press = (target: Element, type: string) => target.dispatchEvent(new MouseEvent(type, { bubbles: true }));

describe('modal dialog', () => {
  test('Escape pressed anywhere closes it, and it takes the focus', () => {
    const onClose = vi.fn();
    open(onClose);
    expect(document.activeElement).toBe(document.querySelector('[data-autofocus]'));
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  test('a press that starts on the backdrop closes it; one that starts inside does not', () => {
    const onClose = vi.fn();
    open(onClose);
    const backdrop = document.querySelector('.modal-backdrop')!;
    const dialog = document.querySelector('[role="dialog"]')!;
    press(dialog, 'mousedown');
    press(backdrop, 'mouseup');
    press(backdrop, 'click');
    expect(onClose).not.toHaveBeenCalled();
    press(backdrop, 'mousedown');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  test('the close button closes it and it is drawn outside the screen layout', () => {
    const onClose = vi.fn();
    open(onClose);
    expect(host.querySelector('[role="dialog"]')).toBeNull();
    (document.querySelector('button[aria-label="Close"]') as HTMLButtonElement).click();
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

test('the dialog is named by its title', () => {
  open(() => {});
  const dialog = document.querySelector('[role="dialog"]')!;
  expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)?.textContent).toBe('Edit');
});
