import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { t } from '../i18n';
import { Button } from './Button';
import { Portal } from './Portal';
import { useUniqueId } from './useUniqueId';

const focusableSelector = 'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

interface Props {
  title: ComponentChildren;
  children: ComponentChildren;
  footer?: ComponentChildren;
  size?: 'md' | 'lg';
  onClose(): void;
}

/**
 * A modal dialog above everything. It closes on its close button, on Escape
 * and on a press that starts on the backdrop itself.
 */
export function Modal(props: Props) {
  return (
    <Portal>
      <ModalBody {...props} />
    </Portal>
  );
}

function ModalBody({ title, children, footer, size = 'md', onClose }: Props) {
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useUniqueId();
  const close = useRef(onClose);
  close.current = onClose;

  // Before the dialog can be seen: a deferred effect could take the focus
  // back from a field the user has already clicked into and typed in.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        close.current();
      } else if (event.key === 'Tab' && dialog.current) {
        // Keep keyboard focus inside the dialog while it is open.
        const focusable = [...dialog.current.querySelectorAll<HTMLElement>(focusableSelector)].filter((el) => !el.hasAttribute('disabled'));
        if (focusable.length === 0) return;
        const first = focusable[0];
        const last = focusable[focusable.length - 1];
        const inside = dialog.current.contains(document.activeElement);
        if (event.shiftKey && (document.activeElement === first || !inside)) {
          event.preventDefault();
          last.focus();
        } else if (!event.shiftKey && (document.activeElement === last || !inside)) {
          event.preventDefault();
          first.focus();
        }
      }
    };
    document.addEventListener('keydown', onKey);
    const previous = document.activeElement as HTMLElement | null;
    // Focus the control marked autofocus, else the dialog itself.
    const target = dialog.current?.querySelector<HTMLElement>('[autofocus], [data-autofocus]') ?? dialog.current;
    target?.focus();
    return () => {
      document.removeEventListener('keydown', onKey);
      if (previous && document.contains(previous)) previous.focus();
    };
  }, []);

  return (
    <div
      class="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close.current();
      }}
    >
      <div ref={dialog} class={`modal modal-${size}`} role="dialog" aria-modal="true" aria-labelledby={titleId} tabIndex={-1}>
        <div class="modal-header">
          <h2 id={titleId}>{title}</h2>
          <Button variant="ghost" icon="close" aria-label={t('common:actions.close')} title={t('common:actions.close')} onClick={() => close.current()} />
        </div>
        <div class="modal-body">{children}</div>
        {footer && <div class="modal-footer">{footer}</div>}
      </div>
    </div>
  );
}
