// The totals while writing: subtotal, the discount and tax rate fields, tax
// and total; for a stored invoice with payments also Paid and Balance Due.
import { currentLanguage, t } from '../../i18n';
import { formatMoney, type Totals } from '../../records/money';
import { DecimalField } from '../../ui/fields';

interface Props {
  totals: Totals;
  currency: string;
  discount: number;
  taxRate: number;
  onDiscount(discount: number): void;
  onTaxRate(taxRate: number): void;
  showPaid: boolean;
}

export function TotalsPanel({ totals, currency, discount, taxRate, onDiscount, onTaxRate, showPaid }: Props) {
  const money = (amount: number) => formatMoney(amount, currency, currentLanguage());
  return (
    <section class="card">
      <dl class="card-body totals-panel" data-testid="editor-totals">
        <div class="totals-row">
          <dt>{t('invoice:subtotal')}</dt>
          <dd class="num" data-total="subtotal">{money(totals.subtotal)}</dd>
        </div>
        <div class="totals-row">
          <dt>{t('invoice:discount')}</dt>
          <dd>
            <DecimalField class="totals-input" aria-label={t('invoice:discount')} value={discount} onChange={onDiscount} />
          </dd>
        </div>
        <div class="totals-row">
          <dt>{t('invoice:taxRate')}</dt>
          <dd>
            <DecimalField class="totals-input" aria-label={t('invoice:taxRate')} value={taxRate} onChange={onTaxRate} />
          </dd>
        </div>
        <div class="totals-row">
          <dt>{t('invoice:tax')}</dt>
          <dd class="num" data-total="tax">{money(totals.tax)}</dd>
        </div>
        <div class="totals-row totals-grand">
          <dt>{t('invoice:total')}</dt>
          <dd class="num" data-total="total">{money(totals.total)}</dd>
        </div>
        {showPaid && (
          <>
            <div class="totals-row">
              <dt>{t('invoice:paid')}</dt>
              <dd class="num" data-total="paid">{money(totals.paid)}</dd>
            </div>
            <div class="totals-row totals-balance">
              <dt>{t('invoice:balance')}</dt>
              <dd class="num" data-total="balance">{money(totals.balance)}</dd>
            </div>
          </>
        )}
      </dl>
    </section>
  );
}
