import { describe, expect, test } from 'vitest';
import { DEFAULT_DESIGN, type InvoiceDesign } from '../../records/design';
import { designChanged, withSignOffPosition, withStampPlacement } from './workingCopy';

const design = (fields: Partial<InvoiceDesign> = {}): InvoiceDesign => ({ ...DEFAULT_DESIGN, ...fields });
const stampBox = (d: InvoiceDesign) => [d.stampX, d.stampY, d.stampWidth, d.stampRotation];

describe('placing the stamp from the controls', () => {
  test('free on A4 portrait with normal margins starts at 140, -10, 38 mm, -8°; the round trip gives the same box', () => {
    const free = withStampPlacement(design({ stampX: 3, stampY: 50 }), 'free');
    expect([free.companyStampPlacement, ...stampBox(free)]).toEqual(['free', 140, -10, 38, -8]);
    const back = withStampPlacement({ ...free, stampX: 77 }, 'signature');
    expect([back.companyStampPlacement, back.stampX]).toEqual(['signature', 77]);
    expect(stampBox(withStampPlacement(back, 'free'))).toEqual([140, -10, 38, -8]);
  });

  test('on a receipt the free stamp is 28 mm wide', () => {
    expect(stampBox(withStampPlacement(design({ paperSize: 'receipt80' }), 'free'))).toEqual([36, -10, 28, -8]);
  });
});

describe('placing the signature from the controls', () => {
  test.each([
    ['start', 'en', 0],
    ['start', 'ar', 126],
    ['end', 'en', 126],
    ['end', 'ar', 0],
    ['center', 'ar', 63],
  ] as const)('free from %s with a %s preview keeps it where it appeared (x %d)', (from, preview, x) => {
    const free = withSignOffPosition(design({ signOffPosition: from, signatureY: 9 }), 'free', preview);
    expect([free.signOffPosition, free.signatureX, free.signatureY]).toEqual(['free', x, 0]);
  });

  test('another position changes only the position', () => {
    const moved = withSignOffPosition(design({ signOffPosition: 'free', signatureX: 40 }), 'center', 'en');
    expect([moved.signOffPosition, moved.signatureX]).toEqual(['center', 40]);
  });
});

test('a design changed and changed back is unchanged', () => {
  const stored = design({ accentColor: '#1d4ed8' });
  expect(designChanged({ ...stored }, stored)).toBe(false);
  expect(designChanged({ ...stored, accentColor: '#b91c1c' }, stored)).toBe(true);
  const edited = { ...stored, accentColor: '#b91c1c' };
  expect(designChanged({ ...edited, accentColor: '#1d4ed8' }, stored)).toBe(false);
});
