import { pendingConfirmation } from '../platform/host';
import { useObservable } from '../state/observable';
import { Button } from './Button';
import { Modal } from './Modal';

/** The in-page confirmation box of hosts without a native one. */
export function ConfirmHost() {
  const request = useObservable(pendingConfirmation);
  if (!request) return null;
  return (
    <Modal
      title={request.title}
      onClose={() => request.answer(false)}
      footer={
        <>
          {/* Focus starts on the safe choice: Enter never confirms a deletion by accident. */}
          <Button data-autofocus onClick={() => request.answer(false)}>{request.cancelLabel}</Button>
          <Button variant="primary" onClick={() => request.answer(true)}>
            {request.confirmLabel}
          </Button>
        </>
      }
    >
      <div class="confirm-message">
        <p>{request.message}</p>
      </div>
    </Modal>
  );
}
