import { useLayoutEffect, useRef } from 'preact/hooks';
import { useObservable } from '../state/observable';
import { Icon } from './Icon';
import { dismiss, toastList } from './toasts';

const controls = 'button, a[href], input, select, textarea, [tabindex]:not([tabindex="-1"])';
// The area's distance from the bottom of the window where nothing lies under it.
const resting = 20;

/**
 * The toast area: fixed at the bottom end corner, newest last, announced politely. Where a control
 * lies under that corner (a card's Save button), the area rises above it, so a notice never hides
 * an action.
 */
export function Toasts() {
  const toasts = useObservable(toastList);
  const area = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    element.style.bottom = `${resting}px`;
    if (toasts.length === 0) return;
    const box = element.getBoundingClientRect();
    const under = [...document.querySelectorAll(controls)].filter((control) => {
      if (element.contains(control)) return false;
      const rect = control.getBoundingClientRect();
      return rect.width > 0 && rect.left < box.right && rect.right > box.left && rect.top < box.bottom && rect.bottom > box.top;
    });
    if (under.length === 0) return;
    const top = Math.min(...under.map((control) => control.getBoundingClientRect().top));
    const raised = window.innerHeight - top + 8;
    // Never raised out of the window; a very tall list of notices stays where it was.
    if (raised + box.height <= window.innerHeight) element.style.bottom = `${raised}px`;
  }, [toasts]);
  return (
    <div ref={area} class="toast-area" role="status" aria-live="polite">
      {toasts.map((item) => (
        <div key={item.id} class={`toast toast-${item.kind}`} onClick={() => dismiss(item.id)}>
          <Icon name={item.kind === 'error' ? 'alert' : 'check'} />
          <span>{item.message}</span>
        </div>
      ))}
    </div>
  );
}
