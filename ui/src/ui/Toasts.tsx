import { useObservable } from '../state/observable';
import { Icon } from './Icon';
import { dismiss, toastList } from './toasts';

/** The toast area: fixed at the bottom end corner, newest last, announced politely. */
export function Toasts() {
  const toasts = useObservable(toastList);
  return (
    <div class="toast-area" role="status" aria-live="polite">
      {toasts.map((item) => (
        <div key={item.id} class={`toast toast-${item.kind}`} onClick={() => dismiss(item.id)}>
          <Icon name={item.kind === 'error' ? 'alert' : 'check'} />
          <span>{item.message}</span>
        </div>
      ))}
    </div>
  );
}
