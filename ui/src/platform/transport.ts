// Moves one operation request to the host and back. The desktop window
// offers a WebKit script-message handler that returns a Promise; the browser
// host answers `POST /bridge`. Nothing above this file knows which it is.

export interface BridgeRequest {
  op: string;
  args: Record<string, unknown>;
}

type BridgeResponse = { ok: true; result: unknown } | { ok: false; error: string };

interface WebKitHandler {
  postMessage(message: string): Promise<string>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebKitHandler | undefined> };
  }
}

export const messageHandlerName = 'tallyvane';

export type Transport = (request: BridgeRequest) => Promise<string>;

export function desktopHandler(): WebKitHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.[messageHandlerName];
}

const desktopTransport: Transport = (request) => desktopHandler()!.postMessage(JSON.stringify(request));

const browserTransport: Transport = async (request) => {
  const response = await fetch('/bridge', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    credentials: 'same-origin',
    body: JSON.stringify(request),
  });
  if (response.status === 403) throw new Error('The session has expired: open the address Tallyvane printed again');
  return response.text();
};

/**
 * Streams a file the user picked to the browser host, which keeps it for the
 * core to read by path: the page never holds its contents, whatever its size.
 */
export async function uploadFile(file: Blob): Promise<{ path: string }> {
  const response = await fetch('/upload', {
    method: 'POST',
    headers: { 'Content-Type': 'application/octet-stream' },
    credentials: 'same-origin',
    body: file,
  });
  if (response.status === 403) throw new Error('The session has expired: open the address Tallyvane printed again');
  return decodeResponse<{ path: string }>(await response.text());
}

export function chooseTransport(): Transport {
  return desktopHandler() ? desktopTransport : browserTransport;
}

/** Decodes a response text; a failure becomes a rejected Error with the system's text. */
export function decodeResponse<T>(text: string): T {
  let response: BridgeResponse;
  try {
    response = JSON.parse(text) as BridgeResponse;
  } catch {
    throw new Error('The host sent an unreadable answer');
  }
  if (!response.ok) throw new Error(response.error);
  return response.result as T;
}
