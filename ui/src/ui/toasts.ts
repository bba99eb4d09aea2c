// The interface-wide toast list. Each toast removes itself after 3 s
// (success) or 6 s (error); clicking dismisses it at once.
import { observable } from '../state/observable';

export type ToastKind = 'success' | 'error';

export interface Toast {
  id: number;
  kind: ToastKind;
  message: string;
}

export const successDuration = 3000;
export const errorDuration = 6000;

export const toastList = observable<readonly Toast[]>([]);
let lastId = 0;

export function show(message: string, kind: ToastKind = 'success'): number {
  const id = ++lastId;
  toastList.set([...toastList.get(), { id, kind, message }]);
  setTimeout(() => dismiss(id), kind === 'error' ? errorDuration : successDuration);
  return id;
}

/** Removes a toast; a toast that is already gone is ignored. */
export function dismiss(id: number): void {
  const list = toastList.get();
  if (list.some((toast) => toast.id === id)) toastList.set(list.filter((toast) => toast.id !== id));
}

export const toast = {
  show,
  dismiss,
  success: (message: string) => show(message, 'success'),
  error: (message: string) => show(message, 'error'),
};
