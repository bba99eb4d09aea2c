// A customer's statement of account as a printed page, laid out by the
// company's invoice design: the same header, colours, fonts and footers as
// its invoices, then the customer, the entries with their running balance and
// the closing balance. Printing lays it out page by page like any document
// (printPages.ts), repeating the table's header on every page.
import type { ComponentChildren } from 'preact';
import { fixedT, type KeysOf } from '../../i18n';
import { isReceiptPaper, paperStyle, type InvoiceDesign } from '../../records/design';
import { formatAmount, formatDate, formatMoney } from '../../records/money';
import type { Statement, StatementEntry } from '../../records/statements';
import { documentCaption, type Caption } from '../captions';
import { AmountInWords } from '../AmountInWords';
import { ContactFooter, DocumentHeader, DocumentTitle, FooterLine, PoweredBy, type PageCompany } from '../DocumentPage';
import { styleText } from '../paper';
import { InlineCaption, Keep, Ltr, Num, StackedCaption, ValuePair, type DocumentLanguage } from '../textForms';
import './statementPage.css';

type StatementCaptionKey = KeysOf<'statement', 'document'>;
const captionEn = fixedT('en', 'statement', 'document');
const captionAr = fixedT('ar', 'statement', 'document');
const caption = (key: StatementCaptionKey, values?: Record<string, string>): Caption => ({
  en: captionEn(key, values),
  ar: captionAr(key, values),
});

interface Props {
  statement: Statement;
  settings: PageCompany;
  design: InvoiceDesign;
  language: DocumentLanguage;
  /** The day the statement is drawn up. */
  today: string;
}

/** The period as the folio names the document: its dates, which read the same in both languages. */
export function statementPeriodText({ from, to }: Pick<Statement, 'from' | 'to'>): string {
  return [from ?? '…', to ?? '…'].join(' – ');
}

export function StatementPage({ statement, settings, design, language: lang, today }: Props) {
  const receipt = isReceiptPaper(design);
  const letterhead = design.headerLayout === 'letterhead';
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const { currency } = statement;
  const amount = (value: number) => <Num>{formatAmount(value, currency)}</Num>;
  const money = (value: number) => <Num>{formatMoney(value, currency, textLang)}</Num>;
  const classes = [
    'invoice-paper',
    'statement-paper',
    `header-${design.headerLayout}`,
    `table-${design.tableStyle}`,
    receipt && 'paper-receipt',
    letterhead && 'paper-letterhead',
  ]
    .filter(Boolean)
    .join(' ');
  const title = <StatementTitle statement={statement} lang={lang} today={today} />;

  return (
    <article
      class={classes}
      lang={lang === 'ar' ? 'ar' : 'en'}
      dir={lang === 'ar' ? 'rtl' : 'ltr'}
      style={styleText(paperStyle(design))}
      data-number={statementPeriodText(statement)}
      data-language={lang}
    >
      <DocumentHeader settings={settings} design={design} lang={lang} title={title} />

      <section class="doc-parties">
        <div class="doc-party">
          <div class="doc-section-title">
            <InlineCaption lang={lang} caption={caption('customer')} />
          </div>
          <ValuePair lang={lang} en={statement.customer.name} ar={statement.customer.nameArabic} class="doc-party-name" />
          {design.showCustomerContact && (
            <ValuePair lang={lang} en={statement.customer.address} ar={statement.customer.addressArabic} class="doc-muted" />
          )}
          {design.showTaxNumbers && statement.customer.taxNumber && (
            <div class="doc-muted">
              <InlineCaption lang={lang} caption={documentCaption('taxNumber')} />
              {': '}
              <Ltr>{statement.customer.taxNumber}</Ltr>
            </div>
          )}
        </div>
      </section>

      <table class="doc-items statement-entries">
        <thead>
          <tr>
            {!receipt && (
              <th class="statement-date">
                <StackedCaption lang={lang} caption={caption('date')} />
              </th>
            )}
            <th>
              <StackedCaption lang={lang} caption={caption('entry')} />
            </th>
            {receipt ? (
              <th class="end">
                <StackedCaption lang={lang} caption={caption('amount')} />
              </th>
            ) : (
              <>
                <th class="end">
                  <StackedCaption lang={lang} caption={caption('debit')} />
                </th>
                <th class="end">
                  <StackedCaption lang={lang} caption={caption('credit')} />
                </th>
              </>
            )}
            <th class="end">
              <StackedCaption lang={lang} caption={caption('balance')} />
            </th>
          </tr>
        </thead>
        <tbody>
          <tr class="statement-opening">
            {!receipt && <td class="statement-date">{statement.from && <Keep>{formatDate(statement.from, textLang)}</Keep>}</td>}
            <td>
              <InlineCaption lang={lang} caption={caption('opening')} />
            </td>
            <td class="end" />
            {!receipt && <td class="end" />}
            <td class="end">{amount(statement.opening)}</td>
          </tr>
          {statement.entries.map((entry) => (
            <EntryRow key={`${entry.kind}-${entry.id}`} entry={entry} lang={lang} receipt={receipt} amount={amount} />
          ))}
        </tbody>
      </table>

      <div class="doc-bottom">
        <div class="doc-notes" />
        <div class="doc-totals">
          <TotalLine lang={lang} caption={caption('opening')} amount={money(statement.opening)} />
          <TotalLine lang={lang} caption={caption('invoiced')} amount={money(statement.invoiced)} />
          <TotalLine lang={lang} caption={caption('paid')} amount={money(statement.paid)} />
          <TotalLine lang={lang} class="grand" caption={caption('closing')} amount={money(statement.closing)} />
          {design.showAmountInWords && <AmountInWords amount={statement.closing} currency={currency} lang={lang} />}
        </div>
      </div>

      <FooterLine design={design} lang={lang} />

      {letterhead && <ContactFooter settings={settings} design={design} />}

      <PoweredBy lang={lang} />
    </article>
  );
}

function StatementTitle({ statement, lang, today }: { statement: Statement; lang: DocumentLanguage; today: string }) {
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const date = (value: string) => <Keep>{formatDate(value, textLang)}</Keep>;
  const { from, to } = statement;
  const period =
    from && to ? (
      <>
        {date(from)}
        {' – '}
        {date(to)}
      </>
    ) : from ? (
      <InlineCaption lang={lang} caption={caption('since', { date: formatDate(from, textLang) })} />
    ) : to ? (
      <InlineCaption lang={lang} caption={caption('until', { date: formatDate(to, textLang) })} />
    ) : (
      <InlineCaption lang={lang} caption={caption('allTime')} />
    );
  const rows: [Caption, ComponentChildren][] = [
    [caption('period'), period],
    [caption('currency'), <Ltr>{statement.currency}</Ltr>],
    [caption('statementDate'), date(today)],
  ];
  return <DocumentTitle lang={lang} heading={caption('title')} rows={rows} />;
}

interface EntryRowProps {
  entry: StatementEntry;
  lang: DocumentLanguage;
  receipt: boolean;
  amount(value: number): ComponentChildren;
}

/** An invoice or a payment: what it is and its number; on a receipt, the date goes under it and one column holds the amount. */
function EntryRow({ entry, lang, receipt, amount }: EntryRowProps) {
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const method = entry.kind === 'payment' && entry.method ? methodCaption(entry.method) : null;
  return (
    <tr class={`statement-${entry.kind}`}>
      {!receipt && (
        <td class="statement-date">
          <Keep>{formatDate(entry.date, textLang)}</Keep>
        </td>
      )}
      <td>
        <div>
          <InlineCaption lang={lang} caption={caption(entry.kind)} /> <Ltr>{entry.number}</Ltr>
        </div>
        {(method || entry.reference || receipt) && (
          <div class="doc-item-sub">
            {receipt && <Keep>{formatDate(entry.date, textLang)}</Keep>}
            {method && (
              <>
                {receipt && ' · '}
                <InlineCaption lang={lang} caption={method} />
              </>
            )}
            {entry.reference && (
              <>
                {(receipt || method) && ' · '}
                <bdi>{entry.reference}</bdi>
              </>
            )}
          </div>
        )}
      </td>
      {receipt ? (
        // An 80 mm roll has no room for two amount columns: a payment reads as a minus.
        <td class="end">{entry.debit > 0 ? amount(entry.debit) : amount(-entry.credit)}</td>
      ) : (
        <>
          <td class="end">{entry.debit > 0 && amount(entry.debit)}</td>
          <td class="end">{entry.credit > 0 && amount(entry.credit)}</td>
        </>
      )}
      <td class="end">{amount(entry.balance)}</td>
    </tr>
  );
}

const methodEn = fixedT('en', 'invoice', 'methods');
const methodAr = fixedT('ar', 'invoice', 'methods');
const METHODS = ['cash', 'bankTransfer', 'card', 'cheque', 'other'] as const;

function methodCaption(method: string): Caption {
  const known = METHODS.find((name) => name === method);
  return known ? { en: methodEn(known), ar: methodAr(known) } : { en: method, ar: method };
}

function TotalLine({ lang, caption: label, amount, class: extra }: { lang: DocumentLanguage; caption: Caption; amount: ComponentChildren; class?: string }) {
  return (
    <div class={extra ? `line ${extra}` : 'line'}>
      <span>
        <InlineCaption lang={lang} caption={label} />
      </span>
      {amount}
    </div>
  );
}
