// The amount in words under a document's figures: in the document's
// language, or in bilingual the Arabic line above the English one.
import { amountInWords } from '../records/amountInWords';
import type { DocumentLanguage } from './textForms';

interface Props {
  amount: number;
  currency: string;
  lang: DocumentLanguage;
}

/** Nothing when the amount cannot be said (a currency without words, a negative or huge amount). */
export function AmountInWords({ amount, currency, lang }: Props) {
  const english = amountInWords(amount, currency, 'en');
  const arabic = amountInWords(amount, currency, 'ar');
  if (english === null || arabic === null) return null;
  return (
    <div class="doc-amount-words">
      {lang !== 'en' && (
        <div lang="ar" dir="rtl" class={lang === 'bilingual' ? 'bi-ar' : undefined}>
          {arabic}
        </div>
      )}
      {lang !== 'ar' && (
        <div lang="en" dir="ltr">
          {english}
        </div>
      )}
    </div>
  );
}
