// The five ways the page writes a caption or a bilingual value. Every text on
// the page goes through one of them, so the three language modes stay
// consistent from the heading down to the footer.
import type { ComponentChildren } from 'preact';
import type { Caption } from './captions';

export type DocumentLanguage = 'en' | 'ar' | 'bilingual';

const ARABIC_LETTER = /[\u0600-\u06FF]/;

/** True when the text holds at least one letter of the Arabic block. */
export function isArabicText(text: string): boolean {
  return ARABIC_LETTER.test(text);
}

/** The caption in the page's language; bilingual pages read "A / E". */
export function InlineCaption({ lang, caption }: { lang: DocumentLanguage; caption: Caption }) {
  if (lang === 'en') return <>{caption.en}</>;
  if (lang === 'ar') return <>{caption.ar}</>;
  // The Arabic half is isolated right to left, so its closing punctuation
  // stays at its own end instead of drifting towards the English half.
  return (
    <>
      <span lang="ar" dir="rtl" class="bi-ar">
        {caption.ar}
      </span>
      {' / '}
      {caption.en}
    </>
  );
}

/** Column headings: bilingual pages stack the Arabic line above the English one. */
export function StackedCaption({ lang, caption }: { lang: DocumentLanguage; caption: Caption }) {
  if (lang !== 'bilingual') return <InlineCaption lang={lang} caption={caption} />;
  return (
    <>
      <span lang="ar" class="bi-ar bi-line">
        {caption.ar}
      </span>
      <span class="bi-line">{caption.en}</span>
    </>
  );
}

/** One value from an English/Arabic pair, falling back to the other when empty. */
export function singleValue(lang: DocumentLanguage, en: string, ar: string): string {
  if (lang === 'ar') return ar || en;
  return en || ar;
}

/** The lines of a text watermark, in display order. */
export function watermarkLines(lang: DocumentLanguage, en: string, ar: string): string[] {
  if (lang === 'ar') return [ar || en].filter(Boolean);
  if (lang === 'en') return [en || ar].filter(Boolean);
  return [ar, en].filter(Boolean);
}

interface ValuePairProps {
  lang: DocumentLanguage;
  en: string;
  ar: string;
  /** Class of the first line; none when omitted. */
  class?: string;
  /** Class of the Arabic second line of bilingual pages. */
  subClass?: string;
}

/**
 * A value on one line, and on bilingual pages, when the Arabic differs from
 * the English, the Arabic again on a second right-to-left line.
 */
export function ValuePair({ lang, en, ar, class: lineClass, subClass = 'doc-muted' }: ValuePairProps) {
  const value = singleValue(lang, en, ar);
  const second = lang === 'bilingual' && en !== '' && ar !== '' && en !== ar;
  if (!value) return null;
  return (
    <>
      <div class={lineClass}>{value}</div>
      {second && (
        <div class={subClass} lang="ar" dir="rtl">
          {ar}
        </div>
      )}
    </>
  );
}

/**
 * Left-to-right isolated text: numbers of documents, phones, addresses of the
 * web. A `token` (document number, phone, tax number) never breaks across
 * lines; e-mail and web addresses may, when longer than their line.
 */
export function Ltr({ children, token = true }: { children: ComponentChildren; token?: boolean }) {
  return (
    <span class={token ? 'ltr keep' : 'ltr'} dir="ltr">
      {children}
    </span>
  );
}

/** A date or other short value that reads as one token and never breaks across lines. */
export function Keep({ children }: { children: ComponentChildren }) {
  return <span class="keep">{children}</span>;
}

/**
 * An amount or quantity: left to right, isolated from the line's direction,
 * and never broken across lines (the currency stays with its figure).
 */
export function Num({ children }: { children: string }) {
  return (
    <span class="num" dir="ltr">
      {children}
    </span>
  );
}
