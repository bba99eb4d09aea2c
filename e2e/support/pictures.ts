// Pictures made on the page's own canvas for upload and design tests.
import type { Page } from 'playwright-core';

export interface PictureShape {
  ink: string;
  /** A ring (a round stamp, its middle at the picture's centre) or a signature-like stroke. */
  shape: 'ring' | 'stroke';
}

/** A transparent 200 × 200 PNG data URL with `ink` drawn on it. */
export function pictureFile(page: Page, picture: PictureShape): Promise<string> {
  return page.evaluate(({ ink, shape }) => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 200;
    const context = canvas.getContext('2d')!;
    context.strokeStyle = ink;
    context.lineWidth = 14;
    context.beginPath();
    if (shape === 'ring') context.arc(100, 100, 80, 0, Math.PI * 2);
    else {
      context.moveTo(20, 140);
      context.bezierCurveTo(60, 20, 120, 180, 180, 60);
    }
    context.stroke();
    return canvas.toDataURL('image/png');
  }, picture);
}

/** A 300 × 120 "scan": white paper with a black bar across rows 40 to 79, columns 20 to 279. */
export async function scanPng(page: Page): Promise<Buffer> {
  const url = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [300, 120];
    const context = canvas.getContext('2d')!;
    context.fillStyle = '#fff';
    context.fillRect(0, 0, 300, 120);
    context.fillStyle = '#000';
    context.fillRect(20, 40, 260, 40);
    return canvas.toDataURL('image/png');
  });
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}
