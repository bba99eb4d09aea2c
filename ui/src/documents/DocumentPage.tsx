// The printable page of an invoice or a proposal, in English, Arabic or both,
// laid out by the company's invoice design. It reads its inputs and keeps no
// state; printing changes only styles (documentPage.css), never this markup.
import { Fragment, type ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import poweredByBadge from '../../assets/powered-by-zephrane.png';
import type { AppSettings } from '../records/settings';
import { effectiveStatus, formatDate, formatMoney, formatQuantity, todayDate, type InvoiceStatus } from '../records/money';
import {
  contentArea,
  isReceiptPaper,
  paperDimensions,
  paperStyle,
  type InvoiceDesign,
  type SignatureOffset,
  type StampBox,
} from '../records/design';
import { documentCaption, statusCaption, type Caption } from './captions';
import {
  InlineCaption,
  isArabicText,
  Keep,
  Ltr,
  Num,
  singleValue,
  StackedCaption,
  ValuePair,
  watermarkLines,
  type DocumentLanguage,
} from './textForms';
import { AmountInWords } from './AmountInWords';
import { FreeStamp } from './placement/FreeStamp';
import { ATTACHED_STAMP_ROTATION, withinContentWidth } from './placement/geometry';
import { keepFreePiecesInside } from './placement/keepInside';
import { detachedStampBox } from './placement/measure';
import { SignoffGroup } from './placement/SignoffGroup';
import { listsItems, styleText } from './paper';
import './documentPage.css';

export type DocumentKind = 'invoice' | 'proposal';

/** A customer as the page reads it. */
export interface DocumentCustomer {
  name: string;
  nameArabic: string;
  address: string;
  addressArabic: string;
  phone: string;
  email: string;
  taxNumber: string;
}

export interface DocumentItem {
  id: number;
  description: string;
  descriptionArabic: string;
  quantity: number;
  unitPrice: number;
  total: number;
}

/** The document in invoice shape; a proposal's view adapts itself to it. */
export interface PageDocument {
  invoiceNumber: string;
  quotationNumber: string;
  invoiceDate: string;
  dueDate: string | null;
  currency: string;
  status: InvoiceStatus;
  subtotal: number;
  discount: number;
  taxRate: number;
  tax: number;
  total: number;
  paid: number;
  balance: number;
  notes: string;
  notesArabic: string;
  items: DocumentItem[];
  customer: DocumentCustomer | null;
}

/** The company fields the page shows. */
export type PageCompany = Pick<
  AppSettings,
  | 'companyName'
  | 'companyNameArabic'
  | 'tagline'
  | 'taglineArabic'
  | 'address'
  | 'addressArabic'
  | 'phone'
  | 'email'
  | 'website'
  | 'taxNumber'
  | 'logo'
>;

/** An explicit status watermark: captions in both languages and the ink colour. */
export interface StatusWatermark {
  en: string;
  ar: string;
  color: string;
}

export interface DocumentPageProps {
  invoice: PageDocument;
  settings: PageCompany;
  design: InvoiceDesign;
  language: DocumentLanguage;
  kind?: DocumentKind;
  /**
   * Absent: the invoice's own status decides. `null`: no status watermark.
   * A record: these captions in this colour.
   */
  statusWatermark?: StatusWatermark | null;
  onStampChange?: (box: StampBox) => void;
  onSignatureMove?: (offset: SignatureOffset) => void;
}

/** Ink of the status watermark; a status without colour has no watermark. */
export const STATUS_WATERMARK_COLORS: Record<string, string> = {
  draft: '#64748b',
  partial: '#b45309',
  paid: '#15803d',
  overdue: '#b91c1c',
  cancelled: '#b91c1c',
};

const STATUS_KEYS = ['draft', 'sent', 'partial', 'paid', 'overdue', 'cancelled'] as const;
type StatusKey = (typeof STATUS_KEYS)[number];
const isStatusKey = (value: string): value is StatusKey => (STATUS_KEYS as readonly string[]).includes(value);

const caption = documentCaption;

export function DocumentPage(props: DocumentPageProps) {
  const { invoice, settings, design, language: lang } = props;
  const kind: DocumentKind = props.kind ?? 'invoice';
  const receipt = isReceiptPaper(design);
  const letterhead = design.headerLayout === 'letterhead';
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const money = (amount: number) => formatMoney(amount, invoice.currency, textLang);

  const classes = [
    'invoice-paper',
    `header-${design.headerLayout}`,
    `table-${design.tableStyle}`,
    receipt && 'paper-receipt',
    letterhead && 'paper-letterhead',
    listsItems(design) && 'items-listed',
  ]
    .filter(Boolean)
    .join(' ');

  // Receipts are too narrow for a line-number column, whatever the design says.
  const numbered = design.showItemNumbers && !receipt;
  const titleBlock = <TitleBlock {...props} kind={kind} />;

  return (
    <article
      class={classes}
      lang={lang === 'ar' ? 'ar' : 'en'}
      dir={lang === 'ar' ? 'rtl' : 'ltr'}
      style={styleText(paperStyle(design))}
      data-number={invoice.invoiceNumber}
      data-language={lang}
    >
      <DocumentHeader settings={settings} design={design} lang={lang} title={titleBlock} />

      <Parties invoice={invoice} design={design} lang={lang} />

      <table class="doc-items">
        <thead>
          <tr>
            {numbered && <th class="idx">#</th>}
            <th>
              <StackedCaption lang={lang} caption={caption('description')} />
            </th>
            <th class="end">
              <StackedCaption lang={lang} caption={caption('quantity')} />
            </th>
            <th class="end">
              <StackedCaption lang={lang} caption={caption('unitPrice')} />
            </th>
            <th class="end">
              <StackedCaption lang={lang} caption={caption('lineTotal')} />
            </th>
          </tr>
        </thead>
        <tbody>
          {invoice.items.map((item, index) => (
            <tr key={item.id}>
              {numbered && <td class="idx">{index + 1}</td>}
              <td>
                <ValuePair lang={lang} en={item.description} ar={item.descriptionArabic} subClass="doc-item-sub" />
              </td>
              <td class="end">
                <Num>{formatQuantity(item.quantity)}</Num>
              </td>
              <td class="end">
                <Num>{money(item.unitPrice)}</Num>
              </td>
              <td class="end">
                <Num>{money(item.total)}</Num>
              </td>
            </tr>
          ))}
        </tbody>
      </table>

      <div class="doc-bottom">
        <Notes invoice={invoice} design={design} lang={lang} />
        <div class="doc-totals">
          <TotalLine lang={lang} caption={caption('subtotal')} amount={money(invoice.subtotal)} />
          {invoice.discount > 0 && (
            <TotalLine lang={lang} caption={caption('discount')} amount={`\u2212${money(invoice.discount)}`} />
          )}
          {(invoice.tax > 0 || invoice.taxRate > 0) && (
            <TotalLine
              lang={lang}
              caption={caption('tax')}
              suffix={`\u00a0(${formatQuantity(invoice.taxRate)}%)`}
              amount={money(invoice.tax)}
            />
          )}
          <TotalLine lang={lang} class="grand" caption={caption('total')} amount={money(invoice.total)} />
          {kind === 'invoice' && design.showPayments && invoice.paid > 0 && (
            <>
              <TotalLine lang={lang} caption={caption('paid')} amount={money(invoice.paid)} />
              <TotalLine lang={lang} class="due" caption={caption('balance')} amount={money(invoice.balance)} />
            </>
          )}
          {design.showAmountInWords && <AmountInWords amount={invoice.total} currency={invoice.currency} lang={lang} />}
        </div>
      </div>

      <SignOff {...props} />

      <FooterLine design={design} lang={lang} />

      {letterhead && <ContactFooter settings={settings} design={design} />}

      <PoweredBy lang={lang} />

      <Watermark {...props} kind={kind} />
    </article>
  );
}

/**
 * The head of every printed paper: the letterhead band with the title below
 * it, or the company block beside (or above) the title.
 */
export function DocumentHeader({ settings, design, lang, title }: CompanyProps & { title: ComponentChildren }) {
  return design.headerLayout === 'letterhead' ? (
    <>
      <Letterhead settings={settings} design={design} />
      <div class="doc-header doc-header-letterhead">{title}</div>
    </>
  ) : (
    <header class="doc-header">
      <CompanyBlock settings={settings} design={design} lang={lang} />
      {title}
    </header>
  );
}

/** The design's footer line, or the thank-you caption. */
export function FooterLine({ design, lang }: { design: InvoiceDesign; lang: DocumentLanguage }) {
  if (!design.showFooter) return null;
  return (
    <div class="doc-footer">
      <InlineCaption lang={lang} caption={fallbackCaption(design.footer, design.footerArabic, caption('thankYou'))} />
    </div>
  );
}

export function PoweredBy({ lang }: { lang: DocumentLanguage }) {
  return (
    <div class="doc-powered-by">
      <span>
        <InlineCaption lang={lang} caption={caption('poweredBy')} />
      </span>
      <img src={poweredByBadge} alt="ZEPHRANE" />
    </div>
  );
}

/** A design text pair, each side falling back to the default caption when empty. */
function fallbackCaption(en: string, ar: string, fallback: Caption): Caption {
  return { en: en || fallback.en, ar: ar || fallback.ar };
}

function scriptClass(text: string): string {
  return isArabicText(text) ? 'script-ar' : 'script-en';
}

/** A company-name or tagline line, tagged with the script its letters are in. */
function ScriptLine({ text, class: base }: { text: string; class: string }) {
  const arabic = isArabicText(text);
  return (
    <div class={`${base} ${scriptClass(text)}`} lang={arabic ? 'ar' : undefined}>
      {text}
    </div>
  );
}

interface CompanyProps {
  settings: PageCompany;
  design: InvoiceDesign;
  lang: DocumentLanguage;
}

function Logo({ settings, design }: { settings: PageCompany; design: InvoiceDesign }) {
  if (!design.showLogo || !settings.logo) return null;
  return <img class="doc-logo" src={settings.logo} alt="" />;
}

function CompanyBlock({ settings, design, lang }: CompanyProps) {
  const name = singleValue(lang, settings.companyName, settings.companyNameArabic);
  const secondName =
    lang === 'bilingual' &&
    settings.companyName !== '' &&
    settings.companyNameArabic !== '' &&
    settings.companyName !== settings.companyNameArabic;
  const taglines =
    lang === 'bilingual'
      ? [settings.tagline, settings.taglineArabic].filter(Boolean)
      : [singleValue(lang, settings.tagline, settings.taglineArabic)].filter(Boolean);
  const contacts = design.showCompanyContact ? [settings.phone, settings.email, settings.website].filter(Boolean) : [];
  return (
    <div class="doc-company">
      <Logo settings={settings} design={design} />
      <div class="doc-company-text">
        {name && <ScriptLine class="doc-company-name" text={name} />}
        {secondName && <ScriptLine class="doc-company-name doc-company-name-sub" text={settings.companyNameArabic} />}
        {taglines.map((line) => (
          <ScriptLine key={line} class="doc-company-tagline" text={line} />
        ))}
        {design.showCompanyAddress && (
          <ValuePair lang={lang} en={settings.address} ar={settings.addressArabic} class="doc-muted" />
        )}
        {contacts.map((line) => (
          <div key={line} class="doc-muted">
            <Ltr token={line === settings.phone}>{line}</Ltr>
          </div>
        ))}
        {design.showTaxNumbers && settings.taxNumber && (
          <div class="doc-muted">
            <InlineCaption lang={lang} caption={caption('taxNumber')} />
            {': '}
            <Ltr>{settings.taxNumber}</Ltr>
          </div>
        )}
      </div>
    </div>
  );
}

/** Company name in both languages either side of the logo, always left to right. */
function Letterhead({ settings, design }: { settings: PageCompany; design: InvoiceDesign }) {
  const nameEn = settings.companyName || settings.companyNameArabic;
  const nameAr = settings.companyNameArabic || settings.companyName;
  return (
    <header class="doc-letterhead" dir="ltr">
      <div class="lh-side lh-en">
        {nameEn && <ScriptLine class="doc-company-name" text={nameEn} />}
        {settings.tagline && <div class="doc-company-tagline script-en">{settings.tagline}</div>}
      </div>
      <div class="lh-logo">
        <Logo settings={settings} design={design} />
      </div>
      <div class="lh-side lh-ar" dir="rtl" lang="ar">
        {nameAr && <ScriptLine class="doc-company-name" text={nameAr} />}
        {settings.taglineArabic && (
          <div class="doc-company-tagline script-ar" lang="ar">
            {settings.taglineArabic}
          </div>
        )}
      </div>
    </header>
  );
}

function TitleBlock({ invoice, design, language: lang, kind }: DocumentPageProps & { kind: DocumentKind }) {
  const proposal = kind === 'proposal';
  const heading = proposal
    ? caption('proposal')
    : fallbackCaption(design.title, design.titleArabic, caption('invoice'));
  const textLang = lang === 'ar' ? 'ar' : 'en';
  const rows: [Caption, ComponentChildren][] = [
    [caption(proposal ? 'proposalNumber' : 'invoiceNumber'), <Ltr>{invoice.invoiceNumber}</Ltr>],
    [caption('invoiceDate'), <Keep>{formatDate(invoice.invoiceDate, textLang)}</Keep>],
  ];
  if (design.showDueDate && invoice.dueDate)
    rows.push([caption(proposal ? 'validUntil' : 'dueDate'), <Keep>{formatDate(invoice.dueDate, textLang)}</Keep>]);
  if (!proposal && invoice.quotationNumber)
    rows.push([caption('quotationNumber'), <Ltr>{invoice.quotationNumber}</Ltr>]);
  const stamped = !proposal && design.showStamp && (invoice.status === 'paid' || invoice.status === 'cancelled');
  return (
    <DocumentTitle lang={lang} heading={heading} rows={rows}>
      {stamped && (
        <div class={`stamp ${invoice.status}`}>
          <InlineCaption lang={lang} caption={statusCaption(invoice.status as 'paid' | 'cancelled')} />
        </div>
      )}
    </DocumentTitle>
  );
}

/** A document's heading and its details (number, dates, …), label beside value; any stamp after them. */
export function DocumentTitle({
  lang,
  heading,
  rows,
  children,
}: {
  lang: DocumentLanguage;
  heading: Caption;
  rows: [Caption, ComponentChildren][];
  children?: ComponentChildren;
}) {
  return (
    <div class="doc-title">
      <h1>
        <InlineCaption lang={lang} caption={heading} />
      </h1>
      <dl class="doc-meta">
        {rows.map(([label, value]) => (
          <Fragment key={label.en}>
            <dt>
              <InlineCaption lang={lang} caption={label} />
            </dt>
            <dd>{value}</dd>
          </Fragment>
        ))}
      </dl>
      {children}
    </div>
  );
}

function Parties({ invoice, design, lang }: { invoice: PageDocument; design: InvoiceDesign; lang: DocumentLanguage }) {
  const customer = invoice.customer;
  return (
    <section class="doc-parties">
      <div class="doc-party">
        <div class="doc-section-title">
          <InlineCaption lang={lang} caption={caption('billTo')} />
        </div>
        {customer && (
          <>
            <ValuePair lang={lang} en={customer.name} ar={customer.nameArabic} class="doc-party-name" />
            {design.showCustomerContact && (
              <>
                <ValuePair lang={lang} en={customer.address} ar={customer.addressArabic} class="doc-muted" />
                {customer.phone && (
                  <div class="doc-muted">
                    <Ltr>{customer.phone}</Ltr>
                  </div>
                )}
                {customer.email && (
                  <div class="doc-muted">
                    <Ltr token={false}>{customer.email}</Ltr>
                  </div>
                )}
              </>
            )}
            {design.showTaxNumbers && customer.taxNumber && (
              <div class="doc-muted">
                <InlineCaption lang={lang} caption={caption('taxNumber')} />
                {': '}
                <Ltr>{customer.taxNumber}</Ltr>
              </div>
            )}
          </>
        )}
      </div>
    </section>
  );
}

function Notes({ invoice, design, lang }: { invoice: PageDocument; design: InvoiceDesign; lang: DocumentLanguage }) {
  const paragraphs =
    lang === 'bilingual'
      ? [invoice.notes, invoice.notesArabic].filter(Boolean)
      : [singleValue(lang, invoice.notes, invoice.notesArabic)].filter(Boolean);
  const shown = design.showNotes && paragraphs.length > 0;
  return (
    <div class="doc-notes">
      {shown && (
        <>
          <div class="doc-section-title">
            <InlineCaption lang={lang} caption={caption('notes')} />
          </div>
          {paragraphs.map((text, index) => (
            <p key={index} dir="auto">
              {text}
            </p>
          ))}
        </>
      )}
    </div>
  );
}

interface TotalLineProps {
  lang: DocumentLanguage;
  caption: Caption;
  amount: string;
  suffix?: string;
  class?: string;
}

function TotalLine({ lang, caption: label, amount, suffix, class: extra }: TotalLineProps) {
  return (
    <div class={extra ? `line ${extra}` : 'line'}>
      <span>
        <InlineCaption lang={lang} caption={label} />
        {suffix && <span class="plain-forms">{suffix}</span>}
      </span>
      <Num>{amount}</Num>
    </div>
  );
}

export function SignOff({
  design,
  language: lang,
  onStampChange,
  onSignatureMove,
}: Pick<DocumentPageProps, 'design' | 'language' | 'onStampChange' | 'onSignatureMove'>) {
  const stampShown = design.showCompanyStamp && design.companyStampImage !== '';
  const freeStamp = stampShown && design.companyStampPlacement === 'free';
  const section = useRef<HTMLElement>(null);
  // Free pieces stay on the sheet shown, top to foot. Where they can be moved
  // the editor keeps them on the printed page itself, and a drag must not be
  // shifted under the pointer.
  const movable = onStampChange !== undefined || onSignatureMove !== undefined;
  useLayoutEffect(() => {
    const paper = section.current?.parentElement;
    if (paper && !movable) keepFreePiecesInside([paper]);
  });
  if (!design.showSignature && !stampShown) return null;
  const paperWidthMm = paperDimensions(design).width;
  const area = contentArea(design);
  const classes = ['doc-signoff', `signoff-${design.signOffPosition}`, freeStamp && 'has-free-stamp']
    .filter(Boolean)
    .join(' ');
  const label = fallbackCaption(design.signatureLabel, design.signatureLabelArabic, caption('authorizedSignature'));
  const stampClasses = [
    'doc-company-stamp',
    `size-${design.companyStampSize}`,
    design.showSignature && 'overlap',
    onStampChange && 'detachable',
  ]
    .filter(Boolean)
    .join(' ');
  // A press on the attached stamp turns it into a free stamp where it stands.
  const detach = onStampChange
    ? (event: PointerEvent) => {
        const box = detachedStampBox(event.currentTarget as HTMLElement, paperWidthMm, ATTACHED_STAMP_ROTATION);
        if (!box) return;
        event.preventDefault();
        onStampChange(box);
      }
    : undefined;
  return (
    <section class={classes} ref={section}>
      {(design.showSignature || (stampShown && !freeStamp)) && (
        <SignoffGroup
          free={design.signOffPosition === 'free'}
          offset={{ x: design.signatureX, y: design.signatureY }}
          design={design}
          onChange={onSignatureMove}
        >
          {design.showSignature && (
            <div class={`doc-signature size-${design.signatureSize}`}>
              {design.signatureImage ? (
                <img class="doc-signature-image" src={design.signatureImage} alt="" />
              ) : (
                <div class="doc-signature-space" />
              )}
              <div class="doc-signature-line" />
              <div class="doc-signature-label">
                <InlineCaption lang={lang} caption={label} />
              </div>
              {(design.signerName || design.signerNameArabic) && (
                <ValuePair
                  lang={lang}
                  en={design.signerName}
                  ar={design.signerNameArabic}
                  class="doc-signer-name"
                  subClass="doc-signer-name"
                />
              )}
            </div>
          )}
          {stampShown && !freeStamp && (
            <img class={stampClasses} src={design.companyStampImage} alt="" draggable={false} onPointerDown={detach} />
          )}
        </SignoffGroup>
      )}
      {freeStamp && (
        <FreeStamp
          src={design.companyStampImage}
          box={withinContentWidth(
            { x: design.stampX, y: design.stampY, width: design.stampWidth, rotation: design.stampRotation },
            area.width,
          )}
          design={design}
          onChange={onStampChange}
        />
      )}
    </section>
  );
}

/** The letterhead's address and contacts, English on the left and Arabic on the right. */
export function ContactFooter({ settings, design }: { settings: PageCompany; design: InvoiceDesign }) {
  const column = (side: 'en' | 'ar') => {
    const label = (key: 'address' | 'phone' | 'email' | 'taxNumber') => documentCaption(key)[side];
    const address = side === 'ar' ? settings.addressArabic || settings.address : settings.address;
    const contact = design.showCompanyContact;
    return (
      <>
        {design.showCompanyAddress && address && <ContactLine label={label('address')} value={address} />}
        {contact && settings.phone && <ContactLine label={label('phone')} value={<Ltr>{settings.phone}</Ltr>} />}
        {contact && settings.email && <ContactLine label={label('email')} value={<Ltr token={false}>{settings.email}</Ltr>} />}
        {contact && settings.website && (
          <div class="contact-web">
            <Ltr token={false}>{settings.website}</Ltr>
          </div>
        )}
        {design.showTaxNumbers && settings.taxNumber && (
          <ContactLine label={label('taxNumber')} value={<Ltr>{settings.taxNumber}</Ltr>} />
        )}
      </>
    );
  };
  return (
    <footer class="doc-contact-footer" dir="ltr">
      <div class="contact-en" lang="en" dir="ltr">
        {column('en')}
      </div>
      <div class="contact-ar" lang="ar" dir="rtl">
        {column('ar')}
      </div>
    </footer>
  );
}

function ContactLine({ label, value }: { label: string; value: ComponentChildren }) {
  return (
    <div>
      <b>{label}:</b> {value}
    </div>
  );
}

interface WatermarkContent {
  lines?: string[];
  image?: string;
  color?: string;
}

/** What the watermark shows, by the design's watermark type; none when it yields nothing. */
export function watermarkContent(
  props: Pick<DocumentPageProps, 'invoice' | 'settings' | 'design' | 'language' | 'statusWatermark'>,
  today: string = todayDate(),
): WatermarkContent | null {
  const { design, language: lang, invoice } = props;
  switch (design.watermarkType) {
    case 'text': {
      const lines = watermarkLines(lang, design.watermarkText.trim(), design.watermarkTextArabic.trim());
      return lines.length ? { lines, color: design.watermarkColor } : null;
    }
    case 'status': {
      if (props.statusWatermark !== undefined) {
        const mark = props.statusWatermark;
        if (!mark) return null;
        const lines = watermarkLines(lang, mark.en.trim(), mark.ar.trim());
        return lines.length ? { lines, color: mark.color } : null;
      }
      const status = effectiveStatus(invoice.status, invoice.dueDate ?? '', invoice.balance, today);
      const color = STATUS_WATERMARK_COLORS[status];
      if (!color || !isStatusKey(status)) return null;
      const label = statusCaption(status);
      return { lines: watermarkLines(lang, label.en, label.ar), color };
    }
    case 'logo':
      return props.settings.logo ? { image: props.settings.logo } : null;
    case 'image':
      return design.watermarkImage ? { image: design.watermarkImage } : null;
    default:
      return null;
  }
}

function Watermark(props: DocumentPageProps & { kind: DocumentKind }) {
  const content = watermarkContent(props);
  if (!content) return null;
  const { design } = props;
  return (
    <div
      class={`doc-watermark wm-${design.watermarkSize}`}
      aria-hidden="true"
      style={{ opacity: String(design.watermarkOpacity / 100) }}
    >
      <div
        class={content.image ? 'doc-watermark-content is-image' : 'doc-watermark-content'}
        style={{ transform: `rotate(${design.watermarkRotation}deg)`, color: content.color }}
      >
        {content.image ? (
          <img src={content.image} alt="" />
        ) : (
          content.lines!.map((line) => (
            <div key={line} lang={isArabicText(line) ? 'ar' : undefined}>
              {line}
            </div>
          ))
        )}
      </div>
    </div>
  );
}
