import { afterEach, describe, expect, test } from 'vitest';
import { applyLanguage } from '../i18n';
import { backupFault, backupRefusalText } from './backupRefusal';

afterEach(() => applyLanguage('en'));

const plain = (text: string) => text.replace(/[\u2068\u2069]/g, '');

describe('a refused restore', () => {
  const cases = [
    {
      message: 'backupRefused {"table":"invoices","row":3,"id":12,"field":"total","reason":"notNumber","detail":""}',
      en: 'The backup was not restored. Invoices, row 3 (id 12), field total: must be a number. Nothing was changed: your data is as it was.',
      ar: 'لم تُستعَد النسخة الاحتياطية. الفواتير، الصف 3 (المعرّف 12)، الحقل total: يجب أن يكون رقمًا. لم يتغيّر شيء، وبياناتك كما كانت.',
    },
    {
      message: 'backupRefused {"table":"invoice_items","row":0,"id":4,"field":"product_id","reason":"otherCompany","detail":"2"}',
      en: 'The backup was not restored. Invoice lines, the row with id 4, field product_id: names id 2, which belongs to another company. Nothing was changed: your data is as it was.',
      ar: 'لم تُستعَد النسخة الاحتياطية. بنود الفواتير، الصف ذو المعرّف 4، الحقل product_id: يشير إلى المعرّف 2، وهو تابع لشركة أخرى. لم يتغيّر شيء، وبياناتك كما كانت.',
    },
    {
      message: 'backupRefused {"table":"settings","row":2,"field":"value","reason":"notAllowed","detail":"en, ar"}',
      en: 'The backup was not restored. Settings, row 2, field value: must be one of en, ar. Nothing was changed: your data is as it was.',
      ar: 'لم تُستعَد النسخة الاحتياطية. الإعدادات، الصف 2، الحقل value: يجب أن يكون إحدى القيم: en, ar. لم يتغيّر شيء، وبياناتك كما كانت.',
    },
  ];

  test.each(cases)('is told in both languages: $en', ({ message, en, ar }) => {
    const fault = backupFault(message);
    expect(fault).not.toBeNull();
    expect(plain(backupRefusalText(fault!))).toBe(en);
    applyLanguage('ar');
    expect(plain(backupRefusalText(fault!))).toBe(ar);
  });

  test('keeps codes and numbers apart from the sentence around them', () => {
    const text = backupRefusalText(backupFault(cases[0].message)!);
    expect(text).toContain('\u2068total\u2069');
    expect(text).toContain('\u20683\u2069');
  });

  test('is not read into any other failure', () => {
    expect(backupFault('invalid')).toBeNull();
    expect(backupFault('backupRefused not json')).toBeNull();
    expect(backupFault('FOREIGN KEY constraint failed')).toBeNull();
  });
});
