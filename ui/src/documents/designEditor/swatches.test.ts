import { expect, test } from 'vitest';
import { ACCENT_PALETTE } from '../../records/design';
import { companyNameSwatches, watermarkSwatches } from './swatches';

test('with the accent #1d4ed8 the name colours are twelve: the default, the accent, then the rest of the palette', () => {
  expect(companyNameSwatches('#1d4ed8')).toEqual(['#17212b', '#1d4ed8', ...ACCENT_PALETTE.filter((c) => c !== '#1d4ed8')]);
});

test('a custom accent in capitals is offered as typed, beside the palette', () => {
  expect(companyNameSwatches('#1D4ED8').slice(0, 3)).toEqual(['#17212b', '#1D4ED8', '#0f766e']);
  expect(companyNameSwatches('#1D4ED8')).toHaveLength(13);
});

test('with the accent #b91c1c the watermark colours show it twice, second and third', () => {
  expect(watermarkSwatches('#b91c1c')).toEqual(['#64748b', '#b91c1c', '#b91c1c', '#15803d', '#111827']);
});
