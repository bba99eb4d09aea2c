// Every screen in both languages, both themes and the two window sizes people use, filled with
// values of hostile lengths beside ordinary ones: nothing may widen the page, a card or a table,
// every cell shows its content whole (tokens on one line, words split only when longer than any
// ordinary word, addresses broken only after "@" or "."), and row actions lie beside the columns.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { op, useServedPage, type ServedApp } from './support/app';
import { activeCompany, addCustomer, addInvoice, addProposal, dayFromToday, openFresh } from './support/company';

const served = useServedPage();
let app: ServedApp;
let page: Page;

const longName = 'W'.repeat(400);
const longReference = 'R'.repeat(120);
const mixedName = 'Acme, Inc.';
// 119 letters in ordinary words, as a trading name with its activities written out.
const wordyName = 'Babylon General Trading and Contracting Distributors for Office Furniture Stationery and Computer Supplies Limited';
let invoiceId = 0;

beforeAll(async () => {
  ({ app, page } = served);
  const company = await activeCompany(page, `Layout ${longName}`, 'شركة التخطيط');
  const hostile = { name: longName, nameArabic: 'ع'.repeat(300), email: `${'m'.repeat(120)}@example.com`, phone: '+964 770 123 4567, +964 780 765 4321, +964 750 111 2222 (office)', address: '', addressArabic: '', taxNumber: '', notes: '' };
  const customerId = await op<number>(page, 'createCustomer', { companyId: company.id, customer: hostile });
  await addCustomer(page, company.id, mixedName, 'أكمي');
  // Ordinary values beside the hostile ones: squeezed columns must still keep their words whole.
  const ordinary = { ...hostile, name: 'Babylon Office Supplies', nameArabic: 'بابل للتجهيزات المكتبية', email: 'orders@babylon-office-supplies.example', phone: '077012345678' };
  await op(page, 'createCustomer', { companyId: company.id, customer: ordinary });
  const wordy = { ...ordinary, name: wordyName, nameArabic: 'شركة بابل العامة للتجارة والمقاولات وتوزيع الأثاث المكتبي والقرطاسية ومستلزمات الحاسوب المحدودة', email: 'accounts.department@babylon-general-trading.example.iq', phone: '+964 7801234567' };
  const wordyId = await op<number>(page, 'createCustomer', { companyId: company.id, customer: wordy });
  const ordinaryId = await op<number>(page, 'createCustomer', { companyId: company.id, customer: { ...ordinary, name: 'Al-Noor Distributors', nameArabic: 'موزعو النور' } });
  await op(page, 'createProduct', { companyId: company.id, product: { name: 'Office chair', nameArabic: 'كرسي مكتب', description: 'Swivel, with armrests', unit: 'piece', unitPrice: 1250.5 } });
  const product = { name: longName, nameArabic: 'منتج', description: 'D'.repeat(400), unit: 'piece', unitPrice: 5 };
  await op(page, 'createProduct', { companyId: company.id, product });
  const items = [{ description: longName, quantity: 1, unitPrice: 100 }];
  invoiceId = await addInvoice(page, company.id, { customerId, items, status: 'sent', notes: longName });
  await op(page, 'addPayment', { invoiceId, amount: 10, paymentDate: '2026-01-05', method: 'bankTransfer', reference: longReference, notes: longName });
  // A list longer than a window, newest first: partly paid invoices in large amounts, the customer's
  // name of 119 letters on the oldest, ordinary names on the ten newest.
  for (let n = 0; n < 12; n += 1) {
    const customer = n < 2 ? wordyId : ordinaryId;
    const id = await addInvoice(page, company.id, { customerId: customer, currency: 'IQD', until: dayFromToday(30), items: [{ description: 'Desks', quantity: 12, unitPrice: 1_250_000 }], status: 'sent' });
    await op(page, 'addPayment', { invoiceId: id, amount: 1_000_000, paymentDate: dayFromToday(0), method: 'cash', reference: '', notes: '' });
  }
  await addProposal(page, company.id, { customerId, items });
  await addProposal(page, company.id, { customerId: wordyId, items });
});

afterAll(async () => {
  await op(page, 'saveSetting', { field: 'language', value: 'en' });
  await op(page, 'saveSetting', { field: 'theme', value: 'light' });
});

interface Findings {
  /** How far the page and each card or table box are wider than their boxes (only those that are). */
  overflows: string[];
  /** Tables wider than the card around them. */
  wideTables: string[];
  /** Cells whose content is cut or lies outside them. */
  cutCells: string[];
  /** Row actions over another cell or outside the window. */
  coveredCells: string[];
  /** Amounts, dates, numbers, statuses and phone numbers drawn on more than one line. */
  splitTokens: string[];
  /** Ordinary words of table cells split across two lines. */
  splitWords: string[];
  /** Addresses broken other than after "@" or ".". */
  badAddressBreaks: string[];
}

/** What the drawn screen gets wrong, by the rules above. */
function inspect(): Promise<Findings> {
  return page.evaluate(() => {
    const describe = (element: Element) => `${element.tagName.toLowerCase()}.${[...element.classList].join('.')} "${(element.textContent ?? '').slice(0, 30)}"`;
    const lineTops = (range: Range) => new Set([...range.getClientRects()].filter((rect) => rect.width > 0).map((rect) => Math.round(rect.top / 4)));
    const rangeOf = (node: Node, start: number, end: number) => {
      const range = document.createRange();
      range.setStart(node, start);
      range.setEnd(node, end);
      return range;
    };
    const textNodes = (root: Node) => {
      const nodes: Text[] = [];
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node as Text);
      return nodes;
    };

    const boxes = [document.documentElement, ...document.querySelectorAll('.main-area, .card, .table-wrap')];
    const overflows = boxes.filter((box) => box.scrollWidth > box.clientWidth).map((box) => `${describe(box)} by ${box.scrollWidth - box.clientWidth}`);

    const wideTables = [...document.querySelectorAll('.card table')].flatMap((table) => {
      const card = table.closest('.card')!;
      const excess = table.getBoundingClientRect().width - card.clientWidth;
      return excess > 0.5 ? [`${describe(table)} by ${excess.toFixed(1)}`] : [];
    });

    const cells = [...document.querySelectorAll<HTMLElement>('.data-table td')];
    const cutCells = cells.filter((cell) => cell.scrollWidth > cell.clientWidth + 0.5).map(describe);

    const coveredCells: string[] = [];
    for (const actions of document.querySelectorAll('.data-table td.actions-cell')) {
      const box = actions.getBoundingClientRect();
      if (box.left < 0 || box.right > window.innerWidth + 0.5) coveredCells.push(`${describe(actions)} outside the window`);
      for (const other of actions.parentElement!.children) {
        if (other === actions) continue;
        const near = other.getBoundingClientRect();
        if (near.right > box.left + 0.5 && near.left < box.right - 0.5) coveredCells.push(`${describe(other)} under the actions`);
      }
    }

    const tokens = document.querySelectorAll('.data-table .num, .data-table .nowrap, .data-table .badge, .data-table time');
    const splitTokens = [...tokens].filter((token) => lineTops(rangeOf(token, 0, token.childNodes.length)).size > 1).map(describe);

    // A word up to this long is an ordinary one; longer unbroken text may wrap anywhere.
    const ordinary = 16;
    const splitWords: string[] = [];
    for (const cell of cells) {
      for (const node of textNodes(cell)) {
        for (const match of node.data.matchAll(/\S+/g)) {
          if (match[0].length > ordinary) continue;
          if (lineTops(rangeOf(node, match.index!, match.index! + match[0].length)).size > 1) splitWords.push(match[0]);
        }
      }
    }

    // Each line of an address ends in "@" or "." unless the piece it ends in is itself too long for a line.
    const badAddressBreaks: string[] = [];
    for (const address of document.querySelectorAll('.data-table .cell-address')) {
      const characters = textNodes(address).flatMap((node) => [...node.data].map((_, index) => ({ node, index })));
      const text = characters.map(({ node, index }) => node.data[index]).join('');
      const pieces = text.split(/(?<=[@.])/);
      let top: number | null = null;
      characters.forEach(({ node, index }, position) => {
        const rect = rangeOf(node, index, index + 1).getBoundingClientRect();
        if (top !== null && Math.abs(rect.top - top) > 4) {
          const before = text[position - 1];
          let start = 0;
          const piece = pieces.find((candidate) => (start += candidate.length) > position - 1)!;
          if (before !== '@' && before !== '.' && piece.length <= ordinary) badAddressBreaks.push(`${text} before "${text.slice(position, position + 8)}"`);
        }
        top = rect.top;
      });
    }
    return { overflows, wideTables, cutCells, coveredCells, splitTokens, splitWords, badAddressBreaks };
  });
}

const screens = [
  '/',
  '/invoices',
  '/proposals',
  '/customers',
  '/products',
  '/reports',
  '/invoice',
  '/invoices/new',
  '/settings?tab=companies',
  '/settings?tab=invoice',
];
const ready: Record<string, string> = { '/invoice': '.payments-panel', '/invoices/new': '.line-items', '/': '.card', '/reports': '.card', '/settings?tab=invoice': '.card' };
const sizes = [
  { width: 1024, height: 640 },
  { width: 1280, height: 820 },
];
const clean: Findings = { overflows: [], wideTables: [], cutCells: [], coveredCells: [], splitTokens: [], splitWords: [], badAddressBreaks: [] };

describe.each(['en', 'ar'])('layout in %s', (language) => {
  beforeAll(async () => {
    await op(page, 'saveSetting', { field: 'language', value: language });
  });

  test.each(['light', 'dark'])('no screen in the %s theme overflows, cuts or splits anything at either size', async (theme) => {
    await op(page, 'saveSetting', { field: 'theme', value: theme });
    for (const size of sizes) {
      await page.setViewportSize(size);
      for (const screen of screens) {
        const path = screen === '/invoice' ? `/invoices/${invoiceId}` : screen;
        await openFresh(page, app.origin, path);
        await page.locator(ready[screen] ?? '.card tbody tr').first().waitFor();
        expect({ screen, size, ...(await inspect()) }).toEqual({ screen, size, ...clean });
      }
    }
  });
});

test.each(['en', 'ar'])('at 1024 × 640 at least eight invoices are in view in %s', async (language) => {
  await op(page, 'saveSetting', { field: 'language', value: language });
  await page.setViewportSize({ width: 1024, height: 640 });
  await openFresh(page, app.origin, '/invoices');
  await page.locator('.list-card tbody tr').nth(7).waitFor();
  const whole = await page.locator('.list-card tbody tr').evaluateAll((rows) =>
    rows.filter((row) => {
      const box = row.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    }).length,
  );
  expect(whole).toBeGreaterThanOrEqual(8);
});

test('a name starts at the edge of its own direction in either interface', async () => {
  for (const language of ['en', 'ar']) {
    await op(page, 'saveSetting', { field: 'language', value: language });
    await openFresh(page, app.origin, '/customers');
    const row = page.locator('.list-card tbody tr', { hasText: 'Babylon Office Supplies' });
    await row.waitFor();
    // The English name hugs its cell's left edge, the Arabic one its right edge, whatever the interface's direction.
    const gaps = await row.evaluate((tr) =>
      [...tr.querySelectorAll('.cell-text')].slice(0, 2).map((block) => {
        const cell = block.closest('td')!.getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(block);
        const text = range.getBoundingClientRect();
        return { left: Math.round(text.left - cell.left), right: Math.round(cell.right - text.right) };
      }),
    );
    const [english, arabic] = gaps;
    expect(english.left, language).toBeLessThan(english.right);
    expect(arabic.right, language).toBeLessThan(arabic.left);
  }
});

test('an English name with punctuation reads left to right in the Arabic interface', async () => {
  await op(page, 'saveSetting', { field: 'language', value: 'ar' });
  await openFresh(page, app.origin, '/customers');
  const cell = page.locator('.list-card tbody strong', { hasText: mixedName });
  await cell.waitFor();
  // The left edge of each character of the name, in the order it is written.
  const lefts = await cell.evaluate((element) => {
    const text = element.firstChild as Text;
    return [...(text.data ?? '')].map((_, index) => {
      const range = document.createRange();
      range.setStart(text, index);
      range.setEnd(text, index + 1);
      return range.getBoundingClientRect().left;
    });
  });
  expect(lefts).toHaveLength(mixedName.length);
  expect(lefts).toEqual([...lefts].sort((a, b) => a - b));
});
