import { describe, expect, test } from 'vitest';
import { call, setTransport } from './bridge';
import { decodeResponse } from './transport';

describe('bridge responses', () => {
  test('a success yields its result, a failure rejects with the exact text', () => {
    expect(decodeResponse<number>('{"ok":true,"result":42}')).toBe(42);
    expect(() => decodeResponse('{"ok":false,"error":"prefixInUse"}')).toThrowError(/^prefixInUse$/);
    expect(() => decodeResponse('<html>')).toThrowError('The host sent an unreadable answer');
  });

  test('call sends the operation name and arguments', async () => {
    const sent: unknown[] = [];
    setTransport(async (request) => {
      sent.push(request);
      return '{"ok":true,"result":"0.1.0"}';
    });
    expect(await call('appVersion', { x: 1 })).toBe('0.1.0');
    expect(sent).toEqual([{ op: 'appVersion', args: { x: 1 } }]);
  });
});
