// The ready-made colours each colour control offers.
import { ACCENT_PALETTE } from '../../records/design';

export const ACCENT_SWATCHES: readonly string[] = ACCENT_PALETTE;

/** The default name colour, the current accent, then the palette, each once. */
export function companyNameSwatches(accent: string): string[] {
  return [...new Set(['#17212b', accent, ...ACCENT_PALETTE])];
}

/** Slate, the current accent, red, green and near-black; the accent may repeat one of them. */
export function watermarkSwatches(accent: string): string[] {
  return ['#64748b', accent, '#b91c1c', '#15803d', '#111827'];
}
