// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { largestLogoBytes, readLogoFile } from './logoFile';

describe('reading a logo file', () => {
  it('refuses a file one byte over 1 MiB', async () => {
    expect(await readLogoFile(new Blob([new Uint8Array(largestLogoBytes + 1)], { type: 'image/png' }))).toBeNull();
  });

  it('keeps an accepted file whole, unscaled, as a data URL', async () => {
    const bytes = Uint8Array.from({ length: 4096 }, (_, i) => i % 251);
    const url = await readLogoFile(new Blob([bytes], { type: 'image/png' }));
    expect(url?.startsWith('data:image/png;base64,')).toBe(true);
    expect(Buffer.from(url!.split(',')[1], 'base64')).toEqual(Buffer.from(bytes));
  });
});
