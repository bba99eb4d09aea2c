// Table cells of invoice and proposal rows, drawn alike in every list.
import { currentLanguage } from '../i18n';
import { displayName } from '../records/displayName';
import { formatDate, formatMoney } from '../records/money';
import { UserText } from '../ui/cells';

/** A document row's customer in the interface language, in the name's own direction. */
export function CustomerCell({ row }: { row: { customerName: string; customerNameArabic: string } }) {
  return <UserText>{displayName({ name: row.customerName, nameArabic: row.customerNameArabic }, currentLanguage())}</UserText>;
}

/** A document number: bold and left to right in either interface language. */
export function NumberCell({ number }: { number: string }) {
  return (
    <strong class="ltr nowrap" dir="ltr">
      {number}
    </strong>
  );
}

/** A date that never wraps; "—" for none. */
export function DateCell({ date }: { date: string | null }) {
  return <span class="nowrap">{formatDate(date, currentLanguage())}</span>;
}

export function MoneyCell({ amount, currency }: { amount: number; currency: string }) {
  return <span class="num nowrap">{formatMoney(amount, currency, currentLanguage())}</span>;
}
