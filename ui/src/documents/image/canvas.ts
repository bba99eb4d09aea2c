// Turning a chosen picture into the PNG data URL a design stores, on an
// off-screen canvas of the web view. Every failure to decode or to get a
// drawing surface is the one failure "unreadable".
import { DEFAULT_STRENGTH, dropWhite, estimateBackground, removeBackgroundPixels, scaledSize } from './pixels';

/** Larger files are refused before anything is decoded. */
export const MAX_FILE_BYTES = 8 * 1024 * 1024;
export const DEFAULT_MAX_SIDE = 600;
/** The size taken for a picture that has none of its own (an SVG without width and height). */
const UNSIZED_SIDE = 600;

export const UNREADABLE = 'unreadable';

/** Decodes a file (through a temporary object URL) or a data URL; fails with "unreadable". */
export async function loadImage(source: Blob | string): Promise<HTMLImageElement> {
  const url = typeof source === 'string' ? source : URL.createObjectURL(source);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    return image;
  } catch {
    throw new Error(UNREADABLE);
  } finally {
    if (typeof source !== 'string') URL.revokeObjectURL(url);
  }
}

/** A surface of the given size with the picture drawn on it, set up for reading its pixels. */
function drawOnSurface(image: HTMLImageElement, width: number, height: number) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error(UNREADABLE);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, 0, 0, width, height);
  return { canvas, context };
}

export interface PrepareOptions {
  maxSide?: number;
  /** Drop the white paper of a scanned signature or stamp. */
  removeWhite?: boolean;
}

/** A chosen picture as a PNG data URL, shrunk to `maxSide` and, when asked, without its white paper. */
export async function prepareImage(file: Blob, { maxSide = DEFAULT_MAX_SIDE, removeWhite = false }: PrepareOptions = {}) {
  const image = await loadImage(file);
  const natural = image.naturalWidth > 0 && image.naturalHeight > 0;
  const size = scaledSize(natural ? image.naturalWidth : UNSIZED_SIDE, natural ? image.naturalHeight : UNSIZED_SIDE, maxSide);
  const { canvas, context } = drawOnSurface(image, size.width, size.height);
  if (removeWhite) {
    const pixels = context.getImageData(0, 0, size.width, size.height);
    dropWhite(pixels.data);
    context.putImageData(pixels, 0, 0);
  }
  return canvas.toDataURL('image/png');
}

/**
 * The picture without the colour of its border, at `strength` 0..100; the
 * picture itself when it has no recognisable background.
 */
export async function removeBackground(source: string, strength = DEFAULT_STRENGTH): Promise<string> {
  const image = await loadImage(source);
  const width = image.naturalWidth || 1;
  const height = image.naturalHeight || 1;
  const { canvas, context } = drawOnSurface(image, width, height);
  const pixels = context.getImageData(0, 0, width, height);
  const background = estimateBackground(pixels.data, width, height);
  if (!background) return source;
  removeBackgroundPixels(pixels.data, background, strength);
  context.putImageData(pixels, 0, 0);
  return canvas.toDataURL('image/png');
}
