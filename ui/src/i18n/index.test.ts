// @vitest-environment jsdom
import { afterEach, describe, expect, test } from 'vitest';
import { applyLanguage, dictionaryKeys, fixedT, interpolate, t } from './index';
import ar from './ar.json';

afterEach(() => applyLanguage('en'));

describe('dictionaries', () => {
  test('English and Arabic hold the same keys in the same order', () => {
    expect(dictionaryKeys('ar')).toEqual(dictionaryKeys('en'));
  });

  test('every Arabic text uses the same placeholders as its English text and no text is empty', () => {
    for (const key of dictionaryKeys('en')) {
      const [namespace, path] = key.split(':');
      const english = fixedT('en', namespace as 'common')(path as never);
      const arabic = fixedT('ar', namespace as 'common')(path as never);
      expect(arabic.trim(), key).not.toBe('');
      const names = (text: string) => [...text.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();
      expect(names(arabic), key).toEqual(names(english));
    }
  });

  test('only the Arabic range of the pagination text carries direction isolates', () => {
    const withMarks = JSON.stringify(ar).match(/[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g) ?? [];
    expect(withMarks).toEqual(['\u2066', '\u2069']);
    expect(ar.common.pagination.showing).toBe('عرض \u2066{{from}}–{{to}}\u2069 من {{total}}');
  });
});

describe('translation', () => {
  test('look up namespaced dotted keys in the current language', () => {
    expect(t('common:messages.loading')).toBe('Loading…');
    applyLanguage('ar');
    expect(t('common:messages.loading')).toBe('جارٍ التحميل…');
    expect(document.documentElement.getAttribute('dir')).toBe('rtl');
    expect(document.documentElement.getAttribute('lang')).toBe('ar');
  });

  test('a language without a dictionary shows English, left to right', () => {
    applyLanguage('fr');
    expect(t('customer:title')).toBe('Customers');
    expect(document.documentElement.getAttribute('dir')).toBe('ltr');
  });

  test('a fixed-language translator ignores the interface language', () => {
    applyLanguage('ar');
    const caption = fixedT('en', 'invoice', 'document');
    expect(caption('billTo')).toBe('Bill To');
    expect(fixedT('ar', 'invoice', 'document')('billTo')).toBe('العميل');
  });

  test('fill placeholders unescaped and keep unknown ones', () => {
    expect(interpolate('{{name}} <b>& {{ count }}</b> {{missing}}', { name: 'A&B', count: 3 })).toBe(
      'A&B <b>& 3</b> {{missing}}',
    );
    expect(t('customer:confirmDelete', { name: '<i>Acme</i>' })).toBe('Delete customer <i>Acme</i>?');
  });
});
