import { expect, test } from 'vitest';
import { suggestPrefix } from './suggestPrefix';

test.each([
  ['Acme Trading Co.', 'ATC-'],
  ['blue-sky_media.group studio', 'BSMG-'],
  ['شركة النور للتجارة', 'CO-'],
  ['', 'CO-'],
  ['   ', 'CO-'],
  ['one two three four five six', 'OTTF-'],
  ['3M Company', 'C-'],
  ['Éclair bakery', 'B-'],
  ['  al-Noor\tTrading\n', 'ANT-'],
  ['شركة Zeta', 'Z-'],
  ["'); DROP TABLE companies;--", 'DTC-'],
])('the name %j suggests %s', (name, prefix) => {
  expect(suggestPrefix(name)).toBe(prefix);
});
