// What a screen may ask of the host, whichever host it runs in: the desktop
// window answers with native dialogs and the system URL opener; the browser
// host with an in-page confirmation and a new tab.
import { t } from '../i18n';
import { observable } from '../state/observable';
import { call } from './bridge';
import { desktopHandler } from './transport';

export function isDesktop(): boolean {
  return desktopHandler() !== undefined;
}

/** A confirmation waiting for the user's answer in the page (browser host). */
export interface PendingConfirmation {
  title: string;
  message: string;
  confirmLabel: string;
  cancelLabel: string;
  answer(confirmed: boolean): void;
}

export const pendingConfirmation = observable<PendingConfirmation | null>(null);

/**
 * Asks the user to confirm a destructive action: a warning box titled with
 * the application's name and the buttons Confirm and Cancel. True exactly
 * when Confirm was pressed; closing the box any other way counts as cancel.
 */
export async function confirmAction(message: string): Promise<boolean> {
  const title = t('common:appName');
  const confirmLabel = t('common:actions.confirm');
  const cancelLabel = t('common:actions.cancel');
  if (isDesktop()) {
    const pressed = await call<string | null>('dialogMessage', {
      message,
      title,
      kind: 'warning',
      buttons: [confirmLabel, cancelLabel],
    });
    return pressed === confirmLabel;
  }
  // A question still open is answered "cancel" before the new one is asked.
  pendingConfirmation.get()?.answer(false);
  return new Promise<boolean>((resolve) => {
    const request: PendingConfirmation = {
      title,
      message,
      confirmLabel,
      cancelLabel,
      answer(confirmed) {
        if (pendingConfirmation.get() === request) pendingConfirmation.set(null);
        resolve(confirmed);
      },
    };
    pendingConfirmation.set(request);
  });
}

/** Hands an http(s), mailto or tel address to the system's default handler. */
export async function openUrl(url: string): Promise<void> {
  if (isDesktop()) {
    await call('openUrl', { url });
    return;
  }
  if (/^(mailto|tel):/i.test(url)) window.location.href = url;
  else window.open(url, '_blank', 'noopener,noreferrer');
}

/** The application's version, or the empty text when the host cannot say. */
export async function appVersion(): Promise<string> {
  return call<string>('appVersion');
}
