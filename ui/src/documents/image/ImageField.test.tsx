// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { toastList } from '../../ui/toasts';
import { MAX_FILE_BYTES } from './canvas';
import { ImageField } from './ImageField';

// Each removal waits until the test settles it, so results can arrive in any order.
const pending: Array<{ source: string; strength: number; resolve(value: string): void; reject(error: Error): void }> = [];
const prepared: Array<{ file: Blob; options: unknown }> = [];

vi.mock('./canvas', async (original) => ({
  ...(await original<typeof import('./canvas')>()),
  prepareImage: async (file: Blob, options: unknown) => {
    prepared.push({ file, options });
    if (file.type === 'text/plain') throw new Error('unreadable');
    return 'data:image/png;base64,PREPARED';
  },
  removeBackground: (source: string, strength: number) =>
    new Promise<string>((resolve, reject) => pending.push({ source, strength, resolve, reject })),
}));

const host = document.createElement('div');
document.body.appendChild(host);
let reported: string[] = [];

function Harness({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  return (
    <ImageField
      label="Stamp"
      value={value}
      removeWhite
      backgroundTool
      onChange={(next) => {
        reported.push(next);
        setValue(next);
      }}
    />
  );
}

const button = (text: string) => [...host.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement | undefined;
const slider = () => host.querySelector<HTMLInputElement>('input[type=range]')!;
const shown = () => host.querySelector<HTMLImageElement>('.logo-preview img')?.getAttribute('src') ?? '';
const flush = () => act(async () => {});
const settle = async (index: number, value: string) => {
  pending[index].resolve(value);
  await flush();
};
const moveSlider = (to: number) =>
  act(() => {
    slider().value = String(to);
    slider().dispatchEvent(new Event('input', { bubbles: true }));
  });

async function choose(file: File) {
  const input = host.querySelector<HTMLInputElement>('input[type=file]')!;
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  input.dispatchEvent(new Event('change', { bubbles: true }));
  await flush();
}

beforeEach(() => {
  pending.length = 0;
  prepared.length = 0;
  reported = [];
  toastList.set([]);
});
afterEach(() => act(() => render(null, host)));

describe('the picture field', () => {
  test('the latest removal wins: the slider runs from the original picture and late results are dropped', async () => {
    act(() => render(<Harness initial="data:image/png;base64,ORIGINAL" />, host));
    act(() => button('Remove background')!.click());
    expect(pending.map((p) => [p.source, p.strength])).toEqual([['data:image/png;base64,ORIGINAL', 35]]);
    expect(button('Undo')).toBeDefined();
    expect(button('Upload Image')!.disabled).toBe(true);

    moveSlider(80);
    moveSlider(10);
    expect(pending.map((p) => [p.source, p.strength]).slice(1)).toEqual([
      ['data:image/png;base64,ORIGINAL', 80],
      ['data:image/png;base64,ORIGINAL', 10],
    ]);
    await settle(2, 'data:image/png;base64,AT10');
    await settle(0, 'data:image/png;base64,AT35');
    await settle(1, 'data:image/png;base64,AT80');
    expect(reported).toEqual(['data:image/png;base64,AT10']);
    expect(shown()).toBe('data:image/png;base64,AT10');
    expect(button('Upload Image')!.disabled).toBe(false);
  });

  test('undo restores the picture from before the removal, and a removal still running is ignored', async () => {
    act(() => render(<Harness initial="data:image/png;base64,ORIGINAL" />, host));
    act(() => button('Remove background')!.click());
    await settle(0, 'data:image/png;base64,AT35');
    moveSlider(60);
    act(() => button('Undo')!.click());
    await settle(1, 'data:image/png;base64,AT60');
    expect(reported).toEqual(['data:image/png;base64,AT35', 'data:image/png;base64,ORIGINAL']);
    expect(shown()).toBe('data:image/png;base64,ORIGINAL');
    expect(button('Remove background')).toBeDefined();
    expect(host.querySelector('.background-strength')).toBeNull();
  });

  test('removing the picture while a removal runs keeps it removed', async () => {
    act(() => render(<Harness initial="data:image/png;base64,ORIGINAL" />, host));
    act(() => button('Remove background')!.click());
    act(() => button('Remove')!.click());
    await settle(0, 'data:image/png;base64,AT35');
    expect(reported).toEqual(['']);
    expect(host.querySelector('.logo-preview')).toBeNull();
  });

  test.each([
    ['the largest accepted file', MAX_FILE_BYTES, 'image/png', 'data:image/png;base64,PREPARED', []],
    ['a file one byte too large', MAX_FILE_BYTES + 1, 'image/png', '', ['Please choose an image smaller than 8 MB.']],
    ['a file that cannot be decoded', 10, 'text/plain', '', ['Could not read this image.']],
  ])('uploading %s', async (_name, size, type, value, toasts) => {
    act(() => render(<Harness initial="" />, host));
    await choose(new File([new Uint8Array(size)], 'scan.png', { type }));
    expect(shown()).toBe(value);
    expect(toastList.get().map((toast) => toast.message)).toEqual(toasts);
    expect(host.querySelector<HTMLInputElement>('input[type=file]')!.value).toBe('');
    if (value) expect(prepared[0].options).toEqual({ maxSide: 600, removeWhite: true });
  });
});
