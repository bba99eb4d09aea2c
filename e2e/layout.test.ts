// Every list screen and the invoice view, in both languages at the two window
// sizes people use, filled with values of hostile lengths: nothing may widen
// the page or a card, and every row's actions stay on screen.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { op, useServedPage, type ServedApp } from './support/app';
import { activeCompany, addCustomer, addInvoice, addProposal, openFresh } from './support/company';

const served = useServedPage();
let app: ServedApp;
let page: Page;

const longName = 'W'.repeat(400);
const longReference = 'R'.repeat(120);
const mixedName = 'Acme, Inc.';
let invoiceId = 0;

beforeAll(async () => {
  ({ app, page } = served);
  const company = await activeCompany(page, `Layout ${longName}`, 'شركة التخطيط');
  const hostile = { name: longName, nameArabic: 'ع'.repeat(300), email: `${'m'.repeat(120)}@example.com`, phone: '+964 770 123 4567, +964 780 765 4321, +964 750 111 2222 (office)', address: '', addressArabic: '', taxNumber: '', notes: '' };
  const customerId = await op<number>(page, 'createCustomer', { companyId: company.id, customer: hostile });
  await addCustomer(page, company.id, mixedName, 'أكمي');
  // Ordinary values beside the hostile ones: squeezed columns must still keep their words whole.
  const ordinary = { ...hostile, name: 'Babylon Office Supplies', nameArabic: 'بابل للتجهيزات المكتبية', email: 'orders@babylon.example', phone: '+964 770 123 4567' };
  await op(page, 'createCustomer', { companyId: company.id, customer: ordinary });
  await op(page, 'createProduct', { companyId: company.id, product: { name: 'Office chair', nameArabic: 'كرسي مكتب', description: 'Swivel, with armrests', unit: 'piece', unitPrice: 5 } });
  const product = { name: longName, nameArabic: 'منتج', description: 'D'.repeat(400), unit: 'piece', unitPrice: 5 };
  await op(page, 'createProduct', { companyId: company.id, product });
  const items = [{ description: longName, quantity: 1, unitPrice: 100 }];
  invoiceId = await addInvoice(page, company.id, { customerId, items, status: 'sent', notes: longName });
  await op(page, 'addPayment', {
    invoiceId,
    amount: 10,
    paymentDate: '2026-01-05',
    method: 'bankTransfer',
    reference: longReference,
    notes: longName,
  });
  await addProposal(page, company.id, { customerId, items });
});

afterAll(async () => {
  await op(page, 'saveSetting', { field: 'language', value: 'en' });
});

interface Overflow {
  page: number;
  cards: number[];
  actionsOutside: number;
  actions: number;
  /** Ordinary words of table cells that are split across two lines. */
  splitWords: string[];
}

/** How far the page, each card and each table's box are wider than their boxes, how many row actions lie outside the window, and which words break. */
function measure(): Promise<Overflow> {
  return page.evaluate(() => {
    const excess = (element: Element) => element.scrollWidth - element.clientWidth;
    const scrollers = [document.documentElement, ...Array.from(document.querySelectorAll('.main-area'))];
    const buttons = Array.from(document.querySelectorAll('.row-actions button'));
    const outside = buttons.filter((button) => {
      const box = button.getBoundingClientRect();
      return box.left < 0 || box.right > window.innerWidth + 0.5;
    });
    // A word up to this long is an ordinary one; longer unbroken text may wrap anywhere.
    const ordinary = 16;
    const splitWords: string[] = [];
    const cells = document.querySelectorAll('.data-table td');
    for (const cell of Array.from(cells)) {
      const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
        for (const match of node.data.matchAll(/\S+/g)) {
          if (match[0].length > ordinary) continue;
          const range = document.createRange();
          range.setStart(node, match.index!);
          range.setEnd(node, match.index! + match[0].length);
          const tops = new Set(Array.from(range.getClientRects()).map((rect) => Math.round(rect.top / 4)));
          if (tops.size > 1) splitWords.push(match[0]);
        }
      }
    }
    return {
      splitWords,
      page: Math.max(...scrollers.map(excess)),
      cards: Array.from(document.querySelectorAll('.card, .table-wrap')).map(excess),
      actionsOutside: outside.length,
      actions: buttons.length,
    };
  });
}

const screens = ['/', '/invoices', '/proposals', '/customers', '/products', '/reports', '/invoice'];
const sizes = [
  { width: 1024, height: 640 },
  { width: 1280, height: 820 },
];

describe.each(['en', 'ar'])('layout in %s', (language) => {
  beforeAll(async () => {
    await op(page, 'saveSetting', { field: 'language', value: language });
  });

  test.each(sizes)('no screen overflows at $width × $height', async (size) => {
    await page.setViewportSize(size);
    for (const screen of screens) {
      const path = screen === '/invoice' ? `/invoices/${invoiceId}` : screen;
      await openFresh(page, app.origin, path);
      const ready = screen === '/invoice' ? '.payments-panel' : path === '/' || path === '/reports' ? '.card' : '.list-card tbody tr';
      await page.locator(ready).first().waitFor();
      const found = await measure();
      expect({ screen, ...found, cards: found.cards.filter((excess) => excess > 0) }).toEqual({
        screen,
        splitWords: [],
        page: 0,
        cards: [],
        actionsOutside: 0,
        actions: found.actions,
      });
      if (screen === '/customers' || screen === '/products') expect(found.actions).toBeGreaterThan(0);
    }
  });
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
