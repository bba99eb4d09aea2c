import { expect, test } from 'vitest';
import { setTransport } from './bridge';
import { writeBinaryFile } from './desktop';

test('binary contents travel as a plain list of byte values, not as a typed array object', async () => {
  const sent: string[] = [];
  setTransport(async (request) => {
    sent.push(JSON.stringify(request));
    return '{"ok":true,"result":null}';
  });
  await writeBinaryFile('/tmp/items.xlsx', new Uint8Array([80, 75, 0, 255]));
  expect(JSON.parse(sent[0])).toEqual({ op: 'write_binary_file', args: { path: '/tmp/items.xlsx', contents: [80, 75, 0, 255] } });
});
