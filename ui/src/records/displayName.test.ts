import { expect, test } from 'vitest';
import { displayName } from './displayName';

test.each([
  [{ name: 'Acme', nameArabic: 'أكمي' }, 'en', 'Acme'],
  [{ name: 'Acme', nameArabic: 'أكمي' }, 'ar', 'أكمي'],
  [{ name: 'Acme', nameArabic: '' }, 'ar', 'Acme'],
  [{ name: '', nameArabic: 'أكمي' }, 'en', 'أكمي'],
  [{ name: 'Acme', nameArabic: 'أكمي' }, 'bilingual', 'Acme'],
  [{ name: null, nameArabic: undefined }, 'en', ''],
  [{ nameArabic: 'أكمي' }, 'en', 'أكمي'],
])('%o in %s is shown as %j', (record, language, shown) => {
  expect(displayName(record, language)).toBe(shown);
});
