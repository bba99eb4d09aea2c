import { describe, expect, test } from 'vitest';
import { dropWhite, estimateBackground, removalBand, removeBackgroundPixels, scaledSize, type Rgb } from './pixels';

type Rgba = [number, number, number, number];

const pixels = (...list: Rgba[]) => new Uint8ClampedArray(list.flat());
const read = (data: Uint8ClampedArray) => Array.from({ length: data.length / 4 }, (_, i) => Array.from(data.slice(i * 4, i * 4 + 4)));

/** A width × height picture of one colour, with `inner` painted wherever `at(x, y)` says. */
function picture(width: number, height: number, fill: Rgba, at?: (x: number, y: number) => Rgba | null) {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) data.set(at?.(x, y) ?? fill, (y * width + x) * 4);
  return data;
}

describe('dropping white paper', () => {
  test.each([
    ['pure white vanishes', [255, 255, 255, 255], 0],
    ['a light grey of 240 vanishes', [240, 240, 240, 255], 0],
    ['a darkest channel of 236 vanishes', [250, 236, 250, 255], 0],
  ])('%s', (_name, pixel, alpha) => {
    const data = pixels(pixel as Rgba);
    dropWhite(data);
    expect(data[3]).toBe(alpha);
  });

  test.each<[string, Rgba, Rgba]>([
    ['black stays black and opaque', [0, 0, 0, 255], [0, 0, 0, 255]],
    ['ink of 170 or darker is kept as it is', [170, 30, 90, 255], [170, 30, 90, 255]],
    ['a grey of 200 becomes ink of 170 at alpha 165', [200, 200, 200, 255], [170, 170, 170, 165]],
    ['the cut-off itself (235) is faint ink, not paper', [235, 235, 235, 255], [170, 170, 170, 60]],
    ['alpha already reduced is reduced further', [200, 200, 200, 100], [170, 170, 170, 65]],
  ])('%s', (_name, before, after) => {
    const data = pixels(before);
    dropWhite(data);
    expect(read(data)).toEqual([after]);
  });
});

describe('estimating the background', () => {
  test('the border colour of an opaque picture, whatever lies inside', () => {
    const data = picture(50, 40, [250, 248, 240, 255], (x, y) => (x > 5 && x < 44 && y > 5 && y < 34 ? [0, 0, 0, 255] : null));
    expect(estimateBackground(data, 50, 40)).toEqual([250, 248, 240]);
  });

  test('each channel is the upper median of the opaque border samples', () => {
    // A 4 × 1 strip: every pixel lies on the border; samples 10, 10, 10, 30 (x2 each row).
    const data = pixels([10, 1, 5, 255], [10, 2, 6, 255], [30, 3, 7, 255], [10, 4, 8, 255]);
    expect(estimateBackground(data, 4, 1)).toEqual([10, 3, 7]);
  });

  test('the border is 2 % of the shorter side: a thin frame of another colour does not decide it', () => {
    // 200 × 200: rings of 4 px. A 1 px red frame is a quarter of the samples.
    const data = picture(200, 200, [240, 240, 240, 255], (x, y) =>
      x === 0 || y === 0 || x === 199 || y === 199 ? [255, 0, 0, 255] : null,
    );
    expect(estimateBackground(data, 200, 200)).toEqual([240, 240, 240]);
  });

  test.each([
    ['a transparent border has no background', 0, null],
    ['too few opaque samples (under 30 %) give none', 0.25, null],
    ['enough opaque samples give the colour of those', 0.35, [9, 9, 9]],
  ])('%s', (_name, share, expected) => {
    // A 100 × 100 picture with a 2 px border; the first `share` of each border row and column is opaque.
    const cut = share * 100;
    const data = picture(100, 100, [9, 9, 9, 255], (x, y) => {
      const onBorder = x < 2 || y < 2 || x > 97 || y > 97;
      const opaque = (y < 2 || y > 97 ? x : y) < cut;
      return onBorder && !opaque ? [200, 0, 0, 120] : null;
    });
    expect(estimateBackground(data, 100, 100)).toEqual(expected);
  });
});

describe('removing a background', () => {
  const paper: Rgb = [250, 250, 250];

  test.each([
    [0, 8, 53],
    [35, 64, 109],
    [100, 168, 213],
    [-20, 8, 53],
    [250, 168, 213],
  ])('strength %d removes up to %d and keeps from %d', (strength, inner, outer) => {
    expect(removalBand(strength)).toEqual({ inner, outer });
  });

  test.each<[string, Rgba, Rgba]>([
    ['the background itself vanishes', [250, 250, 250, 255], [250, 250, 250, 0]],
    ['a colour within the inner distance vanishes', [190, 250, 250, 255], [190, 250, 250, 0]],
    ['a light fringe becomes faint ink of its true colour', [180, 180, 180, 255], [0, 0, 0, 34]],
    ['a colour at the outer distance is kept', [141, 141, 141, 255], [141, 141, 141, 255]],
    ['dark ink is kept', [20, 30, 120, 255], [20, 30, 120, 255]],
  ])('%s', (_name, before, after) => {
    const data = pixels(before);
    removeBackgroundPixels(data, paper, 35);
    expect(read(data)).toEqual([after]);
  });

  test('a weaker removal keeps more of the picture than a stronger one', () => {
    const ramp = () => pixels(...Array.from({ length: 251 }, (_, v): Rgba => [v, v, v, 255]));
    const kept = (strength: number) => {
      const data = ramp();
      removeBackgroundPixels(data, paper, strength);
      return read(data).reduce((sum, p) => sum + p[3], 0);
    };
    expect(kept(0)).toBeGreaterThan(kept(35));
    expect(kept(35)).toBeGreaterThan(kept(100));
  });
});

describe('the size a picture is drawn at', () => {
  test.each([
    ['a large photo is shrunk to the maximum side', 4000, 3000, 600, 600, 450],
    ['a small picture keeps its size', 300, 200, 600, 300, 200],
    ['a tall picture is shrunk by its height', 1000, 3000, 1200, 400, 1200],
    ['a sliver keeps at least one pixel', 6000, 2, 600, 600, 1],
  ])('%s', (_name, width, height, maxSide, w, h) => {
    expect(scaledSize(width, height, maxSide)).toEqual({ width: w, height: h });
  });
});
