// @vitest-environment jsdom
import { render } from 'preact';
import { afterEach, describe, expect, test } from 'vitest';
import { DEFAULT_DESIGN, type InvoiceDesign } from '../records/design';
import { applyLanguage } from '../i18n';
import {
  DocumentPage,
  watermarkContent,
  type DocumentPageProps,
  type PageCompany,
  type PageDocument,
} from './DocumentPage';
import type { DocumentLanguage } from './textForms';

const company: PageCompany = {
  companyName: 'Tigris Trading',
  companyNameArabic: 'دجلة للتجارة',
  tagline: 'Quality since 1990',
  taglineArabic: 'الجودة منذ ١٩٩٠',
  address: '12 River Street, Baghdad',
  addressArabic: '١٢ شارع النهر، بغداد',
  phone: '+964 770 000 0000',
  email: 'info@tigris.example',
  website: 'www.tigris.example',
  taxNumber: 'TX-991',
  logo: 'data:image/png;base64,iVBORw0KGgo=',
};

function invoice(overrides: Partial<PageDocument> = {}): PageDocument {
  return {
    invoiceNumber: 'INV-00042',
    quotationNumber: '',
    invoiceDate: '2025-03-05',
    dueDate: '2025-04-04',
    currency: 'USD',
    status: 'sent',
    subtotal: 300,
    discount: 0,
    taxRate: 0,
    tax: 0,
    total: 300,
    paid: 0,
    balance: 300,
    notes: '',
    notesArabic: '',
    items: [
      { id: 1, description: 'Consulting', descriptionArabic: 'استشارات', quantity: 2, unitPrice: 100, total: 200 },
      { id: 2, description: 'Support', descriptionArabic: '', quantity: 1, unitPrice: 100, total: 100 },
    ],
    customer: {
      name: 'ACME',
      nameArabic: 'أكمي',
      address: '1 Main Road',
      addressArabic: '',
      phone: '0770',
      email: 'buyer@acme.example',
      taxNumber: '',
    },
    ...overrides,
  };
}

function design(overrides: Partial<InvoiceDesign> = {}): InvoiceDesign {
  return { ...DEFAULT_DESIGN, ...overrides } as InvoiceDesign;
}

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const host of hosts.splice(0)) {
    render(null, host);
    host.remove();
  }
  applyLanguage('en');
});

function page(props: Partial<DocumentPageProps> & { language: DocumentLanguage }): HTMLElement {
  const host = document.createElement('div');
  hosts.push(host);
  document.body.appendChild(host);
  render(<DocumentPage invoice={invoice()} settings={company} design={design()} {...props} />, host);
  return host.querySelector<HTMLElement>('article.invoice-paper')!;
}

const text = (element: Element | null) => element?.textContent ?? '';
const texts = (root: Element, selector: string) => [...root.querySelectorAll(selector)].map(text);

describe('the paper element', () => {
  test.each([
    ['en', 'en', 'ltr'],
    ['ar', 'ar', 'rtl'],
    ['bilingual', 'en', 'ltr'],
  ] as const)('a %s page is marked language %s, direction %s', (language, lang, dir) => {
    const paper = page({ language });
    expect(paper.getAttribute('lang')).toBe(lang);
    expect(paper.getAttribute('dir')).toBe(dir);
  });

  test('carries the header, table and paper classes and the paper style inline', () => {
    const paper = page({
      language: 'en',
      design: design({ headerLayout: 'letterhead', tableStyle: 'filled', paperSize: 'receipt80' }),
    });
    expect([...paper.classList]).toEqual([
      'invoice-paper',
      'header-letterhead',
      'table-filled',
      'paper-receipt',
      'paper-letterhead',
      'items-listed',
    ]);
    expect(paper.style.getPropertyValue('--paper-accent')).toBe('#0f766e');
    expect(paper.style.width).toBe('80mm');
    expect(paper.style.minHeight).toBe('');
  });

  test.each([
    ['a roll', { paperSize: 'receipt80' }, true],
    ['A5 with wide margins and large text', { paperSize: 'A5', margin: 'wide', fontSize: 'large' }, true],
    ['A5 at medium text', { paperSize: 'A5' }, false],
    ['A4 at large text', { paperSize: 'A4', fontSize: 'large' }, false],
  ] as const)('the items of %s are listed rather than tabled: %s', (_, fields, listed) => {
    const paper = page({ language: 'en', design: design(fields) });
    expect(paper.classList.contains('items-listed')).toBe(listed);
  });

  test('the interface language does not change the captions', () => {
    applyLanguage('ar');
    const paper = page({ language: 'en' });
    expect(text(paper.querySelector('.doc-parties .doc-section-title'))).toBe('Bill To');
  });
});

describe('headings and meta list', () => {
  test.each([
    ['bilingual', 'فاتورة / TAX INVOICE'],
    ['en', 'TAX INVOICE'],
    ['ar', 'فاتورة'],
  ] as const)('an invoice titled TAX INVOICE with no Arabic title reads, in %s, %s', (language, heading) => {
    const paper = page({ language, design: design({ title: 'TAX INVOICE' }) });
    expect(text(paper.querySelector('.doc-title h1'))).toBe(heading);
    if (language === 'bilingual') {
      // Isolated right to left, so the Arabic half keeps its punctuation at its own end.
      const arabic = paper.querySelector('h1 .bi-ar');
      expect([arabic?.getAttribute('lang'), arabic?.getAttribute('dir')]).toEqual(['ar', 'rtl']);
    }
  });

  test('a proposal ignores the design title, shows Valid Until and neither quotation, stamp nor payments', () => {
    const paper = page({
      language: 'bilingual',
      kind: 'proposal',
      design: design({ title: 'TAX INVOICE' }),
      invoice: invoice({ quotationNumber: 'QT-1', status: 'paid', paid: 50, balance: 250 }),
    });
    expect(text(paper.querySelector('h1'))).toBe('عرض سعر / Proposal');
    expect(texts(paper, '.doc-meta dt')).toEqual(['رقم العرض / Proposal No.', 'التاريخ / Date', 'صالح حتى / Valid Until']);
    expect(paper.querySelector('.stamp')).toBeNull();
    expect(paper.querySelector('.doc-totals .due')).toBeNull();
  });

  test('the meta list pairs labels with values, with the quotation number whatever the design says', () => {
    const paper = page({
      language: 'en',
      design: design({ showDueDate: false }),
      invoice: invoice({ quotationNumber: 'QT-00007' }),
    });
    expect(texts(paper, '.doc-meta dt')).toEqual(['Invoice No.', 'Date', 'Quotation No.']);
    expect(texts(paper, '.doc-meta dd')).toEqual(['INV-00042', '5 Mar 2025', 'QT-00007']);
    expect(paper.querySelector('.doc-meta dd .ltr')?.getAttribute('dir')).toBe('ltr');
  });

  test('an Arabic page writes dates in Arabic and an empty due date leaves the row out', () => {
    const paper = page({ language: 'ar', invoice: invoice({ dueDate: null }) });
    expect(texts(paper, '.doc-meta dd')).toEqual(['INV-00042', '5 مارس 2025']);
  });

  test.each([
    ['paid', true, 'paid'],
    ['cancelled', true, 'cancelled'],
    ['partial', true, null],
    ['paid', false, null],
  ] as const)('stored status %s with the stamp %s shows stamp %s', (status, showStamp, stamp) => {
    const paper = page({ language: 'en', design: design({ showStamp }), invoice: invoice({ status }) });
    const element = paper.querySelector('.stamp');
    if (stamp === null) expect(element).toBeNull();
    else expect([...element!.classList]).toEqual(['stamp', stamp]);
  });
});

describe('company header', () => {
  test('a bilingual split header shows both names, both taglines, contacts and the tax number', () => {
    const paper = page({ language: 'bilingual' });
    const block = paper.querySelector('.doc-company')!;
    expect(block.querySelector('.doc-logo')).not.toBeNull();
    const names = [...block.querySelectorAll('.doc-company-name')];
    expect(names.map(text)).toEqual(['Tigris Trading', 'دجلة للتجارة']);
    expect(names[0].className).toContain('script-en');
    expect(names[1].className).toContain('doc-company-name-sub');
    expect(names[1].className).toContain('script-ar');
    expect(names[1].getAttribute('lang')).toBe('ar');
    expect(texts(block, '.doc-company-tagline')).toEqual(['Quality since 1990', 'الجودة منذ ١٩٩٠']);
    expect(texts(block, '.doc-muted')).toEqual([
      '12 River Street, Baghdad',
      '١٢ شارع النهر، بغداد',
      '+964 770 000 0000',
      'info@tigris.example',
      'www.tigris.example',
      'الرقم الضريبي / Tax No.: TX-991',
    ]);
  });

  test('switches hide the logo, address, contacts and tax number', () => {
    const paper = page({
      language: 'en',
      design: design({ showLogo: false, showCompanyAddress: false, showCompanyContact: false, showTaxNumbers: false }),
    });
    expect(paper.querySelector('.doc-logo')).toBeNull();
    expect(paper.querySelectorAll('.doc-company .doc-muted')).toHaveLength(0);
  });

  test('a letterhead keeps English left and Arabic right on an Arabic page, contacts only in its footer', () => {
    const paper = page({ language: 'ar', design: design({ headerLayout: 'letterhead' }) });
    const head = paper.querySelector('.doc-letterhead')!;
    expect(head.getAttribute('dir')).toBe('ltr');
    expect(text(head.querySelector('.lh-en .doc-company-name'))).toBe('Tigris Trading');
    expect(text(head.querySelector('.lh-ar .doc-company-name'))).toBe('دجلة للتجارة');
    expect(head.querySelector('.lh-ar')?.getAttribute('dir')).toBe('rtl');
    expect(head.querySelector('.lh-logo .doc-logo')).not.toBeNull();
    expect(paper.querySelector('.doc-header.doc-header-letterhead .doc-title')).not.toBeNull();
    expect(paper.querySelector('.doc-company')).toBeNull();

    const footer = paper.querySelector('.doc-contact-footer')!;
    expect(footer.getAttribute('dir')).toBe('ltr');
    expect(texts(footer, '.contact-en > div')).toEqual([
      'Address: 12 River Street, Baghdad',
      'Phone: +964 770 000 0000',
      'Email: info@tigris.example',
      'www.tigris.example',
      'Tax No.: TX-991',
    ]);
    expect(texts(footer, '.contact-ar > div')).toEqual([
      'العنوان: ١٢ شارع النهر، بغداد',
      'الهاتف: +964 770 000 0000',
      'البريد الإلكتروني: info@tigris.example',
      'www.tigris.example',
      'الرقم الضريبي: TX-991',
    ]);
  });

  test('the letterhead footer falls back to the English address only in its Arabic column', () => {
    const paper = page({
      language: 'en',
      design: design({ headerLayout: 'letterhead' }),
      settings: { ...company, address: '', addressArabic: '' },
    });
    expect(paper.querySelector('.contact-en')?.textContent).not.toContain('Address');
    const onlyEnglish = page({
      language: 'en',
      design: design({ headerLayout: 'letterhead' }),
      settings: { ...company, addressArabic: '' },
    });
    expect(texts(onlyEnglish, '.contact-ar > div')[0]).toBe('العنوان: 12 River Street, Baghdad');
  });

  test('the split and centred headers have no contact footer', () => {
    expect(page({ language: 'en', design: design({ headerLayout: 'centered' }) }).querySelector('.doc-contact-footer')).toBeNull();
  });
});

describe('value pairs', () => {
  test.each([
    ['named only in English', 'ACME', '', ['ACME']],
    ['named in both languages', 'ACME', 'أكمي', ['ACME', 'أكمي']],
    ['named the same in both', 'ACME', 'ACME', ['ACME']],
  ])('a bilingual customer %s shows %j', (_, name, nameArabic, lines) => {
    const paper = page({ language: 'bilingual', invoice: invoice({ customer: { ...invoice().customer!, name, nameArabic } }) });
    const party = paper.querySelector('.doc-party')!;
    const shown = [party.querySelector('.doc-party-name'), party.querySelector('.doc-party-name + [lang="ar"]')]
      .filter(Boolean)
      .map(text);
    expect(shown).toEqual(lines);
  });

  test('an Arabic page with an empty Arabic address shows the English one', () => {
    const paper = page({ language: 'ar' });
    expect(texts(paper, '.doc-party .doc-muted')[0]).toBe('1 Main Road');
  });

  test('a document without customer shows only Bill To', () => {
    const paper = page({ language: 'en', invoice: invoice({ customer: null }) });
    expect(paper.querySelector('.doc-party')?.children).toHaveLength(1);
  });

  test('the customer tax number shows without customer contact', () => {
    const paper = page({
      language: 'en',
      design: design({ showCustomerContact: false }),
      invoice: invoice({ customer: { ...invoice().customer!, taxNumber: 'C-77' } }),
    });
    expect(texts(paper, '.doc-party .doc-muted')).toEqual(['Tax No.: C-77']);
  });
});

describe('items table', () => {
  test('bilingual headers stack Arabic above English after the literal # column', () => {
    const paper = page({ language: 'bilingual' });
    const headers = [...paper.querySelectorAll('.doc-items th')];
    expect(text(headers[0])).toBe('#');
    expect(headers[0].className).toBe('idx');
    expect([...headers[1].querySelectorAll('.bi-line')].map(text)).toEqual(['الوصف', 'Description']);
    expect(headers.slice(2).map((h) => h.className)).toEqual(['end', 'end', 'end']);
  });

  test('rows show the line number, description pair, quantity, price and stored total', () => {
    const paper = page({ language: 'bilingual' });
    const cells = [...paper.querySelectorAll('.doc-items tbody tr:first-child td')].map(text);
    expect(cells).toEqual(['1', 'Consultingاستشارات', '2', 'USD\u00a0100.00', 'USD\u00a0200.00']);
    expect(text(paper.querySelector('.doc-item-sub'))).toBe('استشارات');
    expect(paper.querySelector('tbody .num')?.getAttribute('dir')).toBe('ltr');
  });

  test('a receipt has no number column even when the design asks for it', () => {
    const paper = page({ language: 'en', design: design({ paperSize: 'receipt80', showItemNumbers: true }) });
    expect(paper.querySelectorAll('.doc-items .idx')).toHaveLength(0);
    expect(paper.querySelectorAll('.doc-items th')).toHaveLength(4);
  });

  test('an Arabic page writes amounts in the Arabic form', () => {
    const paper = page({ language: 'ar', invoice: invoice({ currency: 'IQD' }) });
    expect(text(paper.querySelector('.doc-totals .grand .num'))).toBe('300 د.ع');
  });

  test('an empty item list leaves only the header row', () => {
    const paper = page({ language: 'en', invoice: invoice({ items: [] }) });
    expect(paper.querySelectorAll('.doc-items tr')).toHaveLength(1);
  });
});

describe('totals and notes', () => {
  const lines = (paper: HTMLElement) => [...paper.querySelectorAll('.doc-totals .line')].map((line) => line.textContent);

  test.each([
    ['no paid lines while nothing is paid', {}, ['SubtotalUSD\u00a0300.00', 'TotalUSD\u00a0300.00']],
    [
      'paid and balance once something is paid',
      { paid: 50, balance: 250 },
      ['SubtotalUSD\u00a0300.00', 'TotalUSD\u00a0300.00', 'PaidUSD\u00a050.00', 'Balance DueUSD\u00a0250.00'],
    ],
    [
      'the discount with a minus sign and the tax with its rate',
      { discount: 20, taxRate: 7.5, tax: 21, total: 301 },
      ['SubtotalUSD\u00a0300.00', 'Discount\u2212USD\u00a020.00', 'Tax\u00a0(7.5%)USD\u00a021.00', 'TotalUSD\u00a0301.00'],
    ],
    [
      'a tax line for a rate on a zero subtotal',
      { subtotal: 0, taxRate: 5, tax: 0, total: 0, items: [] },
      ['SubtotalUSD\u00a00.00', 'Tax\u00a0(5%)USD\u00a00.00', 'TotalUSD\u00a00.00'],
    ],
  ])('an invoice shows %s', (_, overrides, expected) => {
    expect(lines(page({ language: 'en', invoice: invoice(overrides) }))).toEqual(expected);
  });

  test('the balance line is the due line and payments can be switched off', () => {
    const paper = page({ language: 'en', invoice: invoice({ paid: 50, balance: 250 }) });
    expect(paper.querySelector('.doc-totals .line.due')?.textContent).toContain('Balance Due');
    const hidden = page({ language: 'en', design: design({ showPayments: false }), invoice: invoice({ paid: 50 }) });
    expect(hidden.querySelector('.doc-totals .due')).toBeNull();
  });

  test('bilingual notes give both paragraphs, even when equal; one language gives one', () => {
    const notes = { notes: 'Pay within 30 days', notesArabic: 'Pay within 30 days' };
    expect(texts(page({ language: 'bilingual', invoice: invoice(notes) }), '.doc-notes p')).toHaveLength(2);
    const arabic = page({ language: 'ar', invoice: invoice({ notes: 'English only', notesArabic: '' }) });
    expect(texts(arabic, '.doc-notes p')).toEqual(['English only']);
    expect(arabic.querySelector('.doc-notes p')?.getAttribute('dir')).toBe('auto');
  });

  describe('the total in words', () => {
    const words = (paper: HTMLElement) =>
      [...paper.querySelectorAll('.doc-totals > .doc-amount-words > *')].map((line) => [line.getAttribute('lang'), line.textContent]);
    const paid = invoice({ currency: 'IQD', total: 150_000, paid: 50_000, balance: 100_000 });
    const english = ['en', 'One hundred fifty thousand Iraqi dinars only'];
    const arabic = ['ar', 'فقط مئة وخمسون ألف دينار عراقي لا غير'];

    test.each([
      ['en', [english]],
      ['ar', [arabic]],
      ['bilingual', [arabic, english]],
    ] as const)('a %s invoice states its total, not its balance, last in the totals block', (language, expected) => {
      const paper = page({ language, invoice: paid, design: design({ showAmountInWords: true }) });
      expect(words(paper)).toEqual(expected);
      expect(paper.querySelector('.doc-totals')?.lastElementChild?.className).toBe('doc-amount-words');
    });

    test('a proposal states it too; the design can leave it out', () => {
      expect(words(page({ language: 'en', kind: 'proposal', invoice: paid, design: design({ showAmountInWords: true }) }))).toEqual([english]);
      expect(page({ language: 'en', invoice: paid }).querySelector('.doc-amount-words')).toBeNull();
    });

    test('a total that cannot be said in words leaves no empty line', () => {
      const odd = invoice({ currency: 'XYZ' });
      expect(page({ language: 'en', invoice: odd, design: design({ showAmountInWords: true }) }).querySelector('.doc-amount-words')).toBeNull();
    });
  });

  test('the notes block stays as a filler when hidden or empty', () => {
    const paper = page({ language: 'en', design: design({ showNotes: false }), invoice: invoice({ notes: 'x' }) });
    expect(paper.querySelector('.doc-notes')?.childNodes).toHaveLength(0);
  });
});

describe('sign-off, footer and powered-by', () => {
  const stamp = 'data:image/png;base64,c3RhbXA=';

  test('a stamp switched on without a picture and no signature leaves no sign-off section', () => {
    const paper = page({ language: 'en', design: design({ showCompanyStamp: true, companyStampImage: '' }) });
    expect(paper.querySelector('.doc-signoff')).toBeNull();
  });

  test('a signature without picture leaves room to sign by hand above its label and signer', () => {
    const paper = page({
      language: 'bilingual',
      design: design({ showSignature: true, signerName: 'Omar Aziz', signerNameArabic: 'عمر عزيز' }),
    });
    const signature = paper.querySelector('.doc-signoff.signoff-end .doc-signoff-group .doc-signature.size-medium')!;
    expect(signature.querySelector('.doc-signature-space')).not.toBeNull();
    expect(text(signature.querySelector('.doc-signature-label'))).toBe('التوقيع المعتمد / Authorized Signature');
    expect(texts(signature, '.doc-signer-name')).toEqual(['Omar Aziz', 'عمر عزيز']);
  });

  test('an attached stamp overlaps the signature and is detachable only with a receiver', () => {
    const props = { language: 'en' as const, design: design({ showSignature: true, showCompanyStamp: true, companyStampImage: stamp }) };
    expect(page(props).querySelector('.doc-company-stamp')?.className).toBe('doc-company-stamp size-medium overlap');
    expect(page({ ...props, onStampChange: () => {} }).querySelector('.doc-company-stamp')?.className).toContain(
      'detachable',
    );
  });

  test('a free stamp is drawn against the section at its box, and a free group at its offset', () => {
    const paper = page({
      language: 'en',
      design: design({
        showCompanyStamp: true,
        companyStampImage: stamp,
        companyStampPlacement: 'free',
        stampX: 120,
        stampY: -12.5,
        stampWidth: 40,
        stampRotation: 10,
        showSignature: true,
        signOffPosition: 'free',
        signatureX: 15,
        signatureY: 4,
      }),
    });
    const section = paper.querySelector('.doc-signoff')!;
    expect(section.className).toBe('doc-signoff signoff-free has-free-stamp');
    const free = section.querySelector<HTMLElement>('.doc-stamp-free')!;
    const style = (element: HTMLElement, ...names: string[]) => names.map((name) => element.style.getPropertyValue(name));
    expect(style(free, '--stamp-x', '--stamp-y', 'width', 'transform')).toEqual(['120mm', '-12.5mm', '40mm', 'rotate(10deg)']);
    const group = section.querySelector<HTMLElement>('.doc-signoff-group.free')!;
    expect(style(group, '--sig-x', '--sig-y')).toEqual(['15mm', '4mm']);
    expect(group.querySelector('.doc-company-stamp')).toBeNull();
  });

  test('the footer line takes the design text or the thank-you caption', () => {
    expect(text(page({ language: 'bilingual' }).querySelector('.doc-footer'))).toBe(
      'شكراً لتعاملكم معنا! / Thank you for your business!',
    );
    const custom = page({ language: 'ar', design: design({ footer: 'Bank: X', footerArabic: '' }) });
    expect(text(custom.querySelector('.doc-footer'))).toBe('شكراً لتعاملكم معنا!');
    expect(page({ language: 'en', design: design({ showFooter: false }) }).querySelector('.doc-footer')).toBeNull();
  });

  test('the powered-by line is always there with the maker badge', () => {
    const line = page({ language: 'ar' }).querySelector('.doc-powered-by')!;
    expect(text(line)).toBe('بدعم من');
    expect(line.querySelector('img')?.getAttribute('alt')).toBe('ZEPHRANE');
  });
});

describe('watermark', () => {
  const today = '2025-05-01';
  const base = { invoice: invoice(), settings: company, language: 'en' as DocumentLanguage };
  const content = (overrides: Partial<Parameters<typeof watermarkContent>[0]>, wm: Partial<InvoiceDesign>) =>
    watermarkContent({ ...base, design: design(wm), ...overrides }, today);

  test.each([
    ['a sent invoice not yet due', { invoice: invoice({ dueDate: '2025-06-01' }) }, null],
    ['a sent invoice past due with a balance', {}, { lines: ['Overdue'], color: '#b91c1c' }],
    ['a sent invoice past due but settled', { invoice: invoice({ balance: 0 }) }, null],
    ['a draft', { invoice: invoice({ status: 'draft' }) }, { lines: ['Draft'], color: '#64748b' }],
    ['a partial invoice, bilingual', { invoice: invoice({ status: 'partial', dueDate: null }), language: 'bilingual' as const }, { lines: ['مدفوعة جزئياً', 'Partially Paid'], color: '#b45309' }],
    ['a paid invoice in Arabic', { invoice: invoice({ status: 'paid' }), language: 'ar' as const }, { lines: ['مدفوعة'], color: '#15803d' }],
    ['an empty override', { statusWatermark: null }, null],
    ['an explicit override', { statusWatermark: { en: 'Accepted', ar: 'مقبول', color: '#15803d' } }, { lines: ['Accepted'], color: '#15803d' }],
  ])('status watermark for %s', (_, overrides, expected) => {
    expect(content(overrides, { watermarkType: 'status' })).toEqual(expected);
  });

  test.each([
    ['bilingual with both texts gives Arabic first', 'bilingual', ' COPY ', ' نسخة ', ['نسخة', 'COPY']],
    ['English with only Arabic gives the Arabic line', 'en', '', 'نسخة', ['نسخة']],
    ['Arabic with only English gives the English line', 'ar', 'COPY', '  ', ['COPY']],
  ] as const)('text watermark %s', (_, language, watermarkText, watermarkTextArabic, lines) => {
    expect(content({ language }, { watermarkType: 'text', watermarkText, watermarkTextArabic, watermarkColor: '#123456' })).toEqual({
      lines,
      color: '#123456',
    });
  });

  test.each([
    ['blank texts', { watermarkType: 'text', watermarkText: ' ' }, {}],
    ['a logo watermark without logo', { watermarkType: 'logo' }, { settings: { ...company, logo: '' } }],
    ['an image watermark without image', { watermarkType: 'image' }, {}],
    ['type none', { watermarkType: 'none' }, {}],
  ] as const)('%s gives no watermark', (_, wm, overrides) => {
    expect(content(overrides, wm)).toBeNull();
  });

  test('the overlay is hidden from assistive technology, sized, faded and turned', () => {
    const paper = page({
      language: 'bilingual',
      design: design({ watermarkType: 'text', watermarkText: 'COPY', watermarkTextArabic: 'نسخة', watermarkSize: 'large', watermarkOpacity: 25 }),
    });
    const overlay = paper.querySelector<HTMLElement>('.doc-watermark')!;
    expect(overlay.className).toBe('doc-watermark wm-large');
    expect(overlay.getAttribute('aria-hidden')).toBe('true');
    expect(overlay.style.opacity).toBe('0.25');
    const inner = overlay.querySelector<HTMLElement>('.doc-watermark-content')!;
    expect(inner.style.transform).toBe('rotate(-30deg)');
    expect([...inner.children].map((line) => [line.textContent, line.getAttribute('lang')])).toEqual([
      ['نسخة', 'ar'],
      ['COPY', null],
    ]);
  });

  test('a logo watermark shows the logo as a picture', () => {
    const paper = page({ language: 'en', design: design({ watermarkType: 'logo' }) });
    expect(paper.querySelector('.doc-watermark-content.is-image img')?.getAttribute('src')).toBe(company.logo);
  });
});
