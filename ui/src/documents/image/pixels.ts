// The pixel rules of picture preparation, on plain RGBA arrays (not
// premultiplied), so they run the same on a canvas and in a unit test.

/** Red, green and blue of a colour, each 0..255. */
export type Rgb = readonly [number, number, number];

/** A darkest channel above this is paper, not ink. */
export const WHITE_CUTOFF = 235;
/** How strongly the remaining ink is pushed back to full strength. */
export const INK_GAIN = 3;
/** Border samples count only from this alpha up. */
export const OPAQUE_ALPHA = 200;
/** Below this share of opaque border samples the picture has no background. */
export const MIN_OPAQUE_SHARE = 0.3;
export const DEFAULT_STRENGTH = 35;
/** Width of the band in which pixels fade from background to ink. */
export const SOFT_BAND = 45;

const channel = (value: number) => Math.min(255, Math.max(0, Math.round(value)));

/**
 * Undoes a blend of the colour over `under` at share `k` (0 < k ≤ 1): the
 * colour the ink had before it was laid over that ground.
 */
function unblend(data: Uint8ClampedArray, at: number, under: Rgb, k: number): void {
  for (let c = 0; c < 3; c++) data[at + c] = channel((data[at + c] - (1 - k) * under[c]) / k);
}

const WHITE: Rgb = [255, 255, 255];

/**
 * Drops the white paper of a scan in place: a pixel whose darkest channel is
 * above the cut-off vanishes; lighter ink becomes partly transparent with its
 * colour restored as if it had been laid over white; ink of 170 or darker is
 * kept as it is.
 */
export function dropWhite(data: Uint8ClampedArray): void {
  for (let at = 0; at < data.length; at += 4) {
    const darkest = Math.min(data[at], data[at + 1], data[at + 2]);
    const ink = darkest > WHITE_CUTOFF ? 0 : Math.min(255, (255 - darkest) * INK_GAIN);
    if (ink === 0) {
      data[at + 3] = 0;
      continue;
    }
    unblend(data, at, WHITE, ink / 255);
    data[at + 3] = Math.round((data[at + 3] * ink) / 255);
  }
}

/**
 * The colour of the picture's outer border (2 % of the shorter side, at
 * least one pixel): the upper median of each channel over the opaque border
 * samples, or null when fewer than 30 % of the samples are opaque.
 */
export function estimateBackground(data: Uint8ClampedArray, width: number, height: number): Rgb | null {
  const rings = Math.max(1, Math.round(Math.min(width, height) * 0.02));
  const samples: number[][] = [[], [], []];
  const sample = (x: number, y: number) => {
    const at = (y * width + x) * 4;
    if (data[at + 3] < OPAQUE_ALPHA) return;
    for (let c = 0; c < 3; c++) samples[c].push(data[at + c]);
  };
  for (let r = 0; r < rings; r++) {
    for (let x = 0; x < width; x++) {
      sample(x, r);
      sample(x, height - 1 - r);
    }
    for (let y = 0; y < height; y++) {
      sample(r, y);
      sample(width - 1 - r, y);
    }
  }
  const attempts = 2 * rings * (width + height);
  const count = samples[0].length;
  if (count < MIN_OPAQUE_SHARE * attempts) return null;
  const median = (values: number[]) => values.sort((a, b) => a - b)[Math.floor(count / 2)];
  return [median(samples[0]), median(samples[1]), median(samples[2])];
}

/** The distances from the background within which pixels vanish, and beyond which they stay. */
export function removalBand(strength: number): { inner: number; outer: number } {
  const inner = 8 + Math.min(100, Math.max(0, strength)) * 1.6;
  return { inner, outer: inner + SOFT_BAND };
}

/**
 * Removes `background` in place: pixels close to it (largest channel
 * difference up to the inner distance) vanish, far ones stay, and those in
 * the soft band between keep a share of their alpha with their colour
 * restored as if laid over the background.
 */
export function removeBackgroundPixels(data: Uint8ClampedArray, background: Rgb, strength: number): void {
  const { inner, outer } = removalBand(strength);
  for (let at = 0; at < data.length; at += 4) {
    const d = Math.max(
      Math.abs(data[at] - background[0]),
      Math.abs(data[at + 1] - background[1]),
      Math.abs(data[at + 2] - background[2]),
    );
    if (d >= outer) continue;
    if (d <= inner) {
      data[at + 3] = 0;
      continue;
    }
    const k = (d - inner) / (outer - inner);
    unblend(data, at, background, k);
    data[at + 3] = Math.round(data[at + 3] * k);
  }
}

/** The size a picture is drawn at: shrunk so its longer side is at most `maxSide`, never enlarged. */
export function scaledSize(width: number, height: number, maxSide: number): { width: number; height: number } {
  const scale = Math.min(1, maxSide / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}
