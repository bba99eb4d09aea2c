// `call` is the one way the interface reaches the core: a named operation
// with its arguments, answered with its result or failing with its text.
import { chooseTransport, decodeResponse, type Transport } from './transport';

let transport: Transport | undefined;

/** Replaces the transport; for tests. */
export function setTransport(next: Transport): void {
  transport = next;
}

export async function call<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  transport ??= chooseTransport();
  return decodeResponse<T>(await transport({ op, args }));
}
