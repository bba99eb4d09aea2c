// An amount written out in words, as invoices and receipts in our users'
// market state it: "One hundred fifty thousand Iraqi dinars only" and
// "فقط مئة وخمسون ألف دينار عراقي لا غير". The words follow the figures shown
// beside them (formatAmount), so a payment typed as 10.005 USD reads
// "one cent", as its figure 10.01 does.
//
// Written here rather than taken from a library: to-words, n2words and
// tafgeetjs each got the Arabic counted noun wrong (no accusative on 11–99,
// no construct form of مئتان/ألفان before the noun, the frame, the
// currencies); the case table in amountInWords.test.ts holds the forms.
import { formatAmount } from './money';

/** The largest amount said in words; larger ones have no words line. */
export const MAX_AMOUNT_IN_WORDS = 999_999_999_999.99;

interface EnglishNoun {
  one: string;
  many: string;
}

/** The forms an Arabic counted noun takes after a number. */
interface ArabicNoun {
  /** After 1 (followed by واحد), and genitive after 100, 1,000, 101 …: دينار عراقي. */
  singular: string;
  /** Two on its own: ديناران عراقيان. */
  dual: string;
  /** After 3–10: دنانير عراقية. */
  plural: string;
  /** After 11–99: ديناراً عراقياً. */
  accusative: string;
}

interface CurrencyWords {
  en: EnglishNoun;
  ar: ArabicNoun;
  /** The fractional unit; none for a currency shown without decimals. */
  fraction?: { en: EnglishNoun; ar: ArabicNoun };
}

const CENT = {
  en: { one: 'cent', many: 'cents' },
  ar: { singular: 'سنت', dual: 'سنتان', plural: 'سنتات', accusative: 'سنتاً' },
};

const CURRENCY_WORDS: Record<string, CurrencyWords> = {
  IQD: {
    en: { one: 'Iraqi dinar', many: 'Iraqi dinars' },
    ar: { singular: 'دينار عراقي', dual: 'ديناران عراقيان', plural: 'دنانير عراقية', accusative: 'ديناراً عراقياً' },
  },
  USD: {
    en: { one: 'US dollar', many: 'US dollars' },
    ar: { singular: 'دولار أمريكي', dual: 'دولاران أمريكيان', plural: 'دولارات أمريكية', accusative: 'دولاراً أمريكياً' },
    fraction: CENT,
  },
  EUR: {
    en: { one: 'euro', many: 'euros' },
    // يورو does not decline: no tanween shows on its accusative.
    ar: { singular: 'يورو', dual: 'يوروان', plural: 'يوروهات', accusative: 'يورو' },
    fraction: CENT,
  },
};

/**
 * The amount in words in English ("… only") or Arabic ("فقط … لا غير"),
 * rounded as its figure is shown. Null when it cannot be said: a currency not
 * in the table, a negative amount, or one above MAX_AMOUNT_IN_WORDS.
 */
export function amountInWords(amount: number, currency: string, language: 'en' | 'ar'): string | null {
  const words = CURRENCY_WORDS[currency];
  if (!words || !Number.isFinite(amount)) return null;
  const shown = formatAmount(amount, currency).replace(/,/g, '');
  if (shown.startsWith('-')) return null;
  const [whole, fraction = '0'] = shown.split('.');
  if (whole.length > 12) return null;
  const units = Number(whole);
  const cents = Number(fraction);
  return language === 'ar' ? arabicAmount(units, cents, words) : englishAmount(units, cents, words);
}

// ---- English ---------------------------------------------------------------

const EN_ONES = [
  'zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten',
  'eleven', 'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen',
];
const EN_TENS = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
const EN_SCALES = ['', 'thousand', 'million', 'billion'];

function englishBelowThousand(n: number): string {
  const hundreds = Math.floor(n / 100);
  const rest = n % 100;
  const parts: string[] = [];
  if (hundreds) parts.push(`${EN_ONES[hundreds]} hundred`);
  if (rest >= 20) parts.push(EN_TENS[Math.floor(rest / 10)] + (rest % 10 ? `-${EN_ONES[rest % 10]}` : ''));
  else if (rest) parts.push(EN_ONES[rest]);
  return parts.join(' ');
}

function englishNumber(n: number): string {
  if (n === 0) return EN_ONES[0];
  const parts: string[] = [];
  groupsOf(n).forEach((group, scale) => {
    if (group) parts.unshift(EN_SCALES[scale] ? `${englishBelowThousand(group)} ${EN_SCALES[scale]}` : englishBelowThousand(group));
  });
  return parts.join(' ');
}

const englishCount = (n: number, noun: EnglishNoun) => `${englishNumber(n)} ${n === 1 ? noun.one : noun.many}`;

function englishAmount(units: number, cents: number, words: CurrencyWords): string {
  const parts: string[] = [];
  if (units > 0 || cents === 0 || !words.fraction) parts.push(englishCount(units, words.en));
  if (cents > 0 && words.fraction) parts.push(englishCount(cents, words.fraction.en));
  const text = `${parts.join(' and ')} only`;
  return text[0].toUpperCase() + text.slice(1);
}

// ---- Arabic ----------------------------------------------------------------

// Counted nouns here are all masculine (دينار، دولار، يورو، سنت، ألف، مليون،
// مليار), so 3–10 take their feminine-looking forms.
const AR_ONES = ['', 'واحد', 'اثنان', 'ثلاثة', 'أربعة', 'خمسة', 'ستة', 'سبعة', 'ثمانية', 'تسعة', 'عشرة'];
const AR_TENS = ['', '', 'عشرون', 'ثلاثون', 'أربعون', 'خمسون', 'ستون', 'سبعون', 'ثمانون', 'تسعون'];
const AR_HUNDREDS = ['', 'مئة', 'مئتان', 'ثلاثمئة', 'أربعمئة', 'خمسمئة', 'ستمئة', 'سبعمئة', 'ثمانمئة', 'تسعمئة'];
/** مئتان before the noun it counts loses its ن (construct state): مئتا دينار. */
const AR_TWO_HUNDRED_CONSTRUCT = 'مئتا';

interface ScaleNoun extends ArabicNoun {
  /** The dual before the noun it counts: ألفا دينار. */
  dualConstruct: string;
}

const AR_SCALES: (ScaleNoun | null)[] = [
  null,
  { singular: 'ألف', dual: 'ألفان', dualConstruct: 'ألفا', plural: 'آلاف', accusative: 'ألفاً' },
  { singular: 'مليون', dual: 'مليونان', dualConstruct: 'مليونا', plural: 'ملايين', accusative: 'مليوناً' },
  { singular: 'مليار', dual: 'ملياران', dualConstruct: 'مليارا', plural: 'مليارات', accusative: 'ملياراً' },
];

function arabicBelowHundred(n: number): string {
  if (n <= 10) return AR_ONES[n];
  if (n === 11) return 'أحد عشر';
  if (n === 12) return 'اثنا عشر';
  if (n < 20) return `${AR_ONES[n % 10]} عشر`;
  const tens = AR_TENS[Math.floor(n / 10)];
  return n % 10 ? `${AR_ONES[n % 10]} و${tens}` : tens;
}

/** 1..999; `construct` when the counted noun follows at once (مئتا دينار). */
function arabicBelowThousand(n: number, construct: boolean): string {
  const hundreds = Math.floor(n / 100);
  const rest = n % 100;
  const parts: string[] = [];
  if (hundreds) parts.push(hundreds === 2 && rest === 0 && construct ? AR_TWO_HUNDRED_CONSTRUCT : AR_HUNDREDS[hundreds]);
  if (rest) parts.push(arabicBelowHundred(rest));
  return parts.join(' و');
}

/**
 * The form of a counted noun after n ≥ 3, chosen by n's last two digits:
 * 3–10 the plural, 11–99 the accusative singular (bare in a construct),
 * 00–02 the genitive singular (مئة دينار، ألف دينار).
 */
function nounAfter(n: number, noun: ArabicNoun, construct: boolean): string {
  const last = n % 100;
  if (last >= 3 && last <= 10) return noun.plural;
  if (last >= 11) return construct ? noun.singular : noun.accusative;
  return noun.singular;
}

/** n (1..999) thousands, millions or billions; `construct` when the currency follows at once. */
function arabicScale(n: number, scale: ScaleNoun, construct: boolean): string {
  if (n === 1) return scale.singular;
  if (n === 2) return construct ? scale.dualConstruct : scale.dual;
  return `${arabicBelowThousand(n, true)} ${nounAfter(n, scale, construct)}`;
}

/** n (≥ 1) of a currency or its fraction: دينار عراقي واحد، ديناران عراقيان، ثلاثة دنانير عراقية … */
function arabicCount(n: number, noun: ArabicNoun): string {
  if (n === 1) return `${noun.singular} واحد`;
  if (n === 2) return noun.dual;
  const groups = groupsOf(n);
  const parts: string[] = [];
  groups.forEach((group, scale) => {
    if (!group) return;
    const scaleNoun = AR_SCALES[scale];
    const nothingBelow = groups.slice(0, scale).every((lower) => lower === 0);
    parts.unshift(scaleNoun ? arabicScale(group, scaleNoun, nothingBelow) : arabicBelowThousand(group, true));
  });
  return `${parts.join(' و')} ${nounAfter(n, noun, false)}`;
}

function arabicAmount(units: number, cents: number, words: CurrencyWords): string {
  const parts: string[] = [];
  if (units > 0) parts.push(arabicCount(units, words.ar));
  else if (cents === 0 || !words.fraction) parts.push(`صفر ${words.ar.singular}`);
  if (cents > 0 && words.fraction) parts.push(arabicCount(cents, words.fraction.ar));
  return `فقط ${parts.join(' و')} لا غير`;
}

// ---- Shared ------------------------------------------------------------------

/** Groups of three digits, lowest first: 1,234,567 → [567, 234, 1]. */
function groupsOf(n: number): number[] {
  const groups: number[] = [];
  for (let rest = n; rest > 0; rest = Math.floor(rest / 1000)) groups.push(rest % 1000);
  return groups;
}
