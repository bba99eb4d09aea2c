import { describe, expect, test } from 'vitest';
import { amountInWords } from './amountInWords';

// Written out as a careful writer would write them on an invoice: counted
// nouns agree with their number (one and two, the plural after 3–10, the
// accusative after 11–99, the genitive after hundreds and thousands), مئتان
// and ألفان lose their ن before the noun they count, the fraction follows و.
const CASES: [currency: string, amount: number, english: string, arabic: string][] = [
  ['IQD', 0, 'Zero Iraqi dinars only', 'فقط صفر دينار عراقي لا غير'],
  ['IQD', 1, 'One Iraqi dinar only', 'فقط دينار عراقي واحد لا غير'],
  ['IQD', 2, 'Two Iraqi dinars only', 'فقط ديناران عراقيان لا غير'],
  ['IQD', 3, 'Three Iraqi dinars only', 'فقط ثلاثة دنانير عراقية لا غير'],
  ['IQD', 10, 'Ten Iraqi dinars only', 'فقط عشرة دنانير عراقية لا غير'],
  ['IQD', 11, 'Eleven Iraqi dinars only', 'فقط أحد عشر ديناراً عراقياً لا غير'],
  ['IQD', 12, 'Twelve Iraqi dinars only', 'فقط اثنا عشر ديناراً عراقياً لا غير'],
  ['IQD', 99, 'Ninety-nine Iraqi dinars only', 'فقط تسعة وتسعون ديناراً عراقياً لا غير'],
  ['IQD', 100, 'One hundred Iraqi dinars only', 'فقط مئة دينار عراقي لا غير'],
  ['IQD', 200, 'Two hundred Iraqi dinars only', 'فقط مئتا دينار عراقي لا غير'],
  ['IQD', 250, 'Two hundred fifty Iraqi dinars only', 'فقط مئتان وخمسون ديناراً عراقياً لا غير'],
  ['IQD', 300, 'Three hundred Iraqi dinars only', 'فقط ثلاثمئة دينار عراقي لا غير'],
  ['IQD', 1000, 'One thousand Iraqi dinars only', 'فقط ألف دينار عراقي لا غير'],
  ['IQD', 2000, 'Two thousand Iraqi dinars only', 'فقط ألفا دينار عراقي لا غير'],
  ['IQD', 2500, 'Two thousand five hundred Iraqi dinars only', 'فقط ألفان وخمسمئة دينار عراقي لا غير'],
  ['IQD', 3000, 'Three thousand Iraqi dinars only', 'فقط ثلاثة آلاف دينار عراقي لا غير'],
  ['IQD', 11000, 'Eleven thousand Iraqi dinars only', 'فقط أحد عشر ألف دينار عراقي لا غير'],
  ['IQD', 11500, 'Eleven thousand five hundred Iraqi dinars only', 'فقط أحد عشر ألفاً وخمسمئة دينار عراقي لا غير'],
  ['IQD', 100000, 'One hundred thousand Iraqi dinars only', 'فقط مئة ألف دينار عراقي لا غير'],
  ['IQD', 150000, 'One hundred fifty thousand Iraqi dinars only', 'فقط مئة وخمسون ألف دينار عراقي لا غير'],
  ['IQD', 1000000, 'One million Iraqi dinars only', 'فقط مليون دينار عراقي لا غير'],
  ['IQD', 2000000, 'Two million Iraqi dinars only', 'فقط مليونا دينار عراقي لا غير'],
  ['IQD', 3250000, 'Three million two hundred fifty thousand Iraqi dinars only', 'فقط ثلاثة ملايين ومئتان وخمسون ألف دينار عراقي لا غير'],
  ['IQD', 1234.6, 'One thousand two hundred thirty-five Iraqi dinars only', 'فقط ألف ومئتان وخمسة وثلاثون ديناراً عراقياً لا غير'],
  ['IQD', 999999999999, 'Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred ninety-nine Iraqi dinars only', 'فقط تسعمئة وتسعة وتسعون ملياراً وتسعمئة وتسعة وتسعون مليوناً وتسعمئة وتسعة وتسعون ألفاً وتسعمئة وتسعة وتسعون ديناراً عراقياً لا غير'],
  ['USD', 0.01, 'One cent only', 'فقط سنت واحد لا غير'],
  ['USD', 0.05, 'Five cents only', 'فقط خمسة سنتات لا غير'],
  ['USD', 0.5, 'Fifty cents only', 'فقط خمسون سنتاً لا غير'],
  ['EUR', 0.01, 'One cent only', 'فقط سنت واحد لا غير'],
  ['EUR', 0.05, 'Five cents only', 'فقط خمسة سنتات لا غير'],
  ['EUR', 0.5, 'Fifty cents only', 'فقط خمسون سنتاً لا غير'],
  ['USD', 1, 'One US dollar only', 'فقط دولار أمريكي واحد لا غير'],
  ['USD', 2.02, 'Two US dollars and two cents only', 'فقط دولاران أمريكيان وسنتان لا غير'],
  ['USD', 10.005, 'Ten US dollars and one cent only', 'فقط عشرة دولارات أمريكية وسنت واحد لا غير'],
  ['USD', 1250.75, 'One thousand two hundred fifty US dollars and seventy-five cents only', 'فقط ألف ومئتان وخمسون دولاراً أمريكياً وخمسة وسبعون سنتاً لا غير'],
  ['USD', 999999999999.99, 'Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred ninety-nine US dollars and ninety-nine cents only', 'فقط تسعمئة وتسعة وتسعون ملياراً وتسعمئة وتسعة وتسعون مليوناً وتسعمئة وتسعة وتسعون ألفاً وتسعمئة وتسعة وتسعون دولاراً أمريكياً وتسعة وتسعون سنتاً لا غير'],
  ['EUR', 1, 'One euro only', 'فقط يورو واحد لا غير'],
  ['EUR', 3, 'Three euros only', 'فقط ثلاثة يوروهات لا غير'],
  ['EUR', 704.5, 'Seven hundred four euros and fifty cents only', 'فقط سبعمئة وأربعة يوروهات وخمسون سنتاً لا غير'],
  ['EUR', 11, 'Eleven euros only', 'فقط أحد عشر يورو لا غير'],
];

describe('amount in words', () => {
  test.each(CASES)('%s %s', (currency, amount, english, arabic) => {
    expect(amountInWords(amount, currency, 'en')).toBe(english);
    expect(amountInWords(amount, currency, 'ar')).toBe(arabic);
  });

  test.each([
    ['a negative amount', -5, 'USD'],
    ['an amount above 999,999,999,999.99', 1_000_000_000_000, 'IQD'],
    ['an amount that rounds above the largest', 999_999_999_999.995, 'USD'],
    ['not a number', NaN, 'USD'],
    ['a currency without words', 10, 'XYZ'],
  ])('%s has no words', (_, amount, currency) => {
    expect(amountInWords(amount, currency, 'en')).toBeNull();
    expect(amountInWords(amount, currency, 'ar')).toBeNull();
  });
});
