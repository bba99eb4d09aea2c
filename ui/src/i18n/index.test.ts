// @vitest-environment jsdom
import { afterEach, describe, expect, test } from 'vitest';
import { applyLanguage, dictionaryKeys, fixedT, interpolate, t } from './index';
import ar from './ar.json';

afterEach(() => applyLanguage('en'));

describe('dictionaries', () => {
  // 470 keys, plus common:actions.savePdf for saving a document as a PDF file,
  // common:navigation.label naming the sidebar's navigation,
  // common:messages.unsavedChanges for leaving an editor with unsaved changes,
  // invoice:document.pageOf numbering printed pages,
  // settings:design.show.showAmountInWords for the total in words,
  // invoice:printReceipt with the 11 captions of invoice:receipt for payment receipts,
  // settings:design.placementKept for a stamp or signature moved back onto the paper,
  // the 10 of common:period for choosing a period, the 37 of the statement namespace for
  // statements of account, 5 of settings:backup for the accountant's workbook, and
  // common:messages.checkingFile for the file's check after an unclean close, the 30 of
  // settings:backup and invoice:import for a refused restore and how an item file was read, and 4
  // for the locked currency, the import table's name and a customer kept for its proposals.
  test('English and Arabic hold the same 576 keys in the ten namespaces, in the same order', () => {
    const english = dictionaryKeys('en');
    expect(dictionaryKeys('ar')).toEqual(english);
    expect(english).toHaveLength(576);
    const perNamespace: Record<string, number> = {};
    for (const key of english) perNamespace[key.split(':')[0]] = (perNamespace[key.split(':')[0]] ?? 0) + 1;
    expect(perNamespace).toEqual({
      common: 69,
      dashboard: 14,
      invoice: 142,
      customer: 10,
      product: 11,
      reports: 13,
      settings: 234,
      about: 12,
      proposal: 33,
      statement: 37,
    });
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
