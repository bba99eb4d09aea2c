// The printable receipt of one payment (سند قبض): the company's header and
// design, who paid how much, in figures and in words, how, for which invoice,
// what is left to pay, and the sign-off. Drawn on the same paper as the
// invoice, so it prints through the same page layout.
import type { ComponentChildren } from 'preact';
import { paperStyle, isReceiptPaper, type InvoiceDesign } from '../../records/design';
import { formatDate, formatMoney } from '../../records/money';
import type { Payment } from '../../records/payments';
import type { Customer } from '../../records/customers';
import { AmountInWords } from '../AmountInWords';
import { documentCaption, methodCaption, receiptCaption, type Caption } from '../captions';
import { ContactFooter, DocumentHeader, DocumentTitle, FooterLine, PoweredBy, SignOff, type PageCompany } from '../DocumentPage';
import { styleText } from '../paper';
import { InlineCaption, Keep, Ltr, Num, ValuePair, type DocumentLanguage } from '../textForms';
import './receipt.css';

/** What the receipt states: the payment, and the invoice it was received for. */
export interface ReceiptDocument {
  number: string;
  payment: Payment;
  invoiceNumber: string;
  currency: string;
  customer: Pick<Customer, 'name' | 'nameArabic'> | null;
  /** What was left to pay once this payment was received. */
  balanceAfter: number;
}

interface Props {
  receipt: ReceiptDocument;
  settings: PageCompany;
  design: InvoiceDesign;
  language: DocumentLanguage;
}

export function ReceiptPage({ receipt, settings, design, language: lang }: Props) {
  const { payment } = receipt;
  const letterhead = design.headerLayout === 'letterhead';
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const money = (amount: number) => formatMoney(amount, receipt.currency, textLang);
  const classes = [
    'invoice-paper',
    'receipt-paper',
    `header-${design.headerLayout}`,
    isReceiptPaper(design) && 'paper-receipt',
    letterhead && 'paper-letterhead',
  ]
    .filter(Boolean)
    .join(' ');

  const title = (
    <DocumentTitle
      lang={lang}
      heading={receiptCaption('title')}
      rows={[
        [receiptCaption('number'), <Ltr>{receipt.number}</Ltr>],
        [receiptCaption('date'), <Keep>{formatDate(payment.paymentDate, textLang)}</Keep>],
      ]}
    />
  );

  return (
    <article
      class={classes}
      lang={lang === 'ar' ? 'ar' : 'en'}
      dir={lang === 'ar' ? 'rtl' : 'ltr'}
      style={styleText(paperStyle(design))}
      data-number={receipt.number}
      data-language={lang}
      data-one-page="true"
    >
      <DocumentHeader settings={settings} design={design} lang={lang} title={title} />

      <section class="doc-receipt">
        <dl class="receipt-rows">
          <Row lang={lang} caption={receiptCaption('receivedFrom')}>
            {receipt.customer ? (
              <ValuePair lang={lang} en={receipt.customer.name} ar={receipt.customer.nameArabic} class="doc-party-name" />
            ) : (
              '—'
            )}
          </Row>
        </dl>
        <div class="receipt-amount">
          <div class="receipt-amount-label">
            <InlineCaption lang={lang} caption={receiptCaption('amount')} />
          </div>
          <div class="receipt-amount-figure">
            <Num>{money(payment.amount)}</Num>
          </div>
          <AmountInWords amount={payment.amount} currency={receipt.currency} lang={lang} />
        </div>
        <dl class="receipt-rows">
          <Row lang={lang} caption={receiptCaption('method')}>
            <InlineCaption lang={lang} caption={methodCaption(payment.method)} />
          </Row>
          {payment.reference && (
            <Row lang={lang} caption={receiptCaption('reference')}>
              <Ltr token={false}>{payment.reference}</Ltr>
            </Row>
          )}
          <Row lang={lang} caption={receiptCaption('forInvoice')}>
            <Ltr>{receipt.invoiceNumber}</Ltr>
          </Row>
          <Row lang={lang} caption={receiptCaption('balanceAfter')} class="receipt-balance">
            <Num>{money(receipt.balanceAfter)}</Num>
          </Row>
        </dl>
        {payment.notes && (
          <div class="receipt-notes">
            <div class="doc-section-title">
              <InlineCaption lang={lang} caption={documentCaption('notes')} />
            </div>
            <p dir="auto">{payment.notes}</p>
          </div>
        )}
      </section>

      <SignOff design={design} language={lang} />
      <FooterLine design={design} lang={lang} />
      {letterhead && <ContactFooter settings={settings} design={design} />}
      <PoweredBy lang={lang} />
    </article>
  );
}

function Row({ lang, caption, class: extra, children }: { lang: DocumentLanguage; caption: Caption; class?: string; children: ComponentChildren }) {
  return (
    <div class={extra ? `receipt-row ${extra}` : 'receipt-row'}>
      <dt>
        <InlineCaption lang={lang} caption={caption} />
      </dt>
      <dd>{children}</dd>
    </div>
  );
}
