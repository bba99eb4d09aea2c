// The proposal screens in Chromium against the served app: the list, the
// view with its status buttons and conversion, and the printed proposal.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { op, useServedPage, type ServedApp } from './support/app';
import { activeCompany, addCustomer, addProposal, dayFromToday, openFresh, type TestCompany } from './support/company';
import { writeDocument } from './support/editor';
import { embeddedFonts, hasArabicWord, pageSizeMm, plainText, printedPages } from './support/pdf';

const served = useServedPage();
let app: ServedApp;
let page: Page;
const pdfFolder = mkdtempSync(join(tmpdir(), 'tallyvane-proposal-pdf-'));
beforeAll(() => {
  ({ app, page } = served);
});
afterAll(() => rmSync(pdfFolder, { recursive: true, force: true }));

interface StoredProposal {
  proposalNumber: string;
  status: string;
  language: string;
  invoiceId: number | null;
  invoiceNumber: string | null;
}

const getProposal = (id: number) => op<StoredProposal>(page, 'getProposal', { proposalId: id });
const button = (name: string) => page.getByRole('button', { name, exact: true });
const badge = () => page.locator('.page-header .badge');
const watermark = () => page.locator('.invoice-paper .doc-watermark-content');

async function statusDesign(companyId: number): Promise<void> {
  const base = await op<Record<string, unknown>>(page, 'defaultDesign');
  await op(page, 'updateCompany', { companyId, fields: { invoiceDesign: { ...base, watermarkType: 'status' } } });
}

/** Opens the proposal's view afresh and waits for its page. */
async function view(id: number): Promise<void> {
  await openFresh(page, app.origin, `/proposals/${id}`);
  await page.locator('.invoice-paper').waitFor();
}

/** Runs an action whose confirmation dialog is answered with Confirm. */
async function confirmed(action: () => Promise<void>): Promise<void> {
  await action();
  await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
}

let company: TestCompany;
let customerId: number;

describe('proposal view', () => {
  beforeAll(async () => {
    company = await activeCompany(page, 'Quotes Co', 'شركة العروض');
    customerId = await addCustomer(page, company.id, 'Acme Trading', 'أكمي للتجارة');
    await statusDesign(company.id);
  });

  test('written in the editor, sent, accepted and converted: the invoice carries the proposal, and the view keeps only its links', async () => {
    await openFresh(page, app.origin, '/proposals/new');
    await page.getByRole('heading', { name: 'Create Proposal' }).waitFor();
    await writeDocument(page, {
      customer: 'Acme Trading',
      currency: 'USD',
      lines: [
        { description: 'Desk', descriptionArabic: 'مكتب', quantity: '2', unitPrice: '120' },
        { description: 'Lamp', quantity: '3', unitPrice: '15.5' },
      ],
      discount: '15',
      taxRate: '10',
      notes: 'Delivery in two weeks',
      notesArabic: 'التسليم خلال أسبوعين',
    });
    await page.getByRole('button', { name: 'Save Proposal' }).click();
    // The editor hands over to the new proposal's view.
    await page.waitForURL(/#\/proposals\/\d+$/);
    const id = Number(new URL(page.url()).hash.split('/').pop());
    const { proposalNumber } = await getProposal(id);
    await page.locator('.invoice-paper').waitFor();
    expect(await badge().innerText()).toBe('Draft');
    expect(await watermark().innerText()).toBe('DRAFT');

    await button('Mark as Sent').click();
    await badge().getByText('Sent').waitFor();
    // A sent proposal prints without a status watermark.
    expect(await watermark().count()).toBe(0);
    expect(await button('Mark as Sent').count()).toBe(0);

    await button('Mark as Accepted').click();
    await badge().getByText('Accepted').waitFor();
    expect(await button('Mark as Accepted').count()).toBe(0);
    expect(await button('Reopen').count()).toBe(1);

    await confirmed(() => button('Convert to Invoice').click());
    await page.waitForURL(/#\/invoices\/\d+$/);
    const invoiceId = Number(new URL(page.url()).hash.split('/').pop());
    const stored = await getProposal(id);
    expect(stored).toMatchObject({ status: 'converted', invoiceId });
    await page.getByText(`Invoice ${stored.invoiceNumber} created from the proposal`).waitFor();

    const invoice = await op<Record<string, unknown>>(page, 'getInvoice', { invoiceId });
    expect(invoice).toMatchObject({
      customerId,
      quotationNumber: proposalNumber,
      discount: 15,
      taxRate: 10,
      notes: 'Delivery in two weeks',
      notesArabic: 'التسليم خلال أسبوعين',
      status: 'draft',
      invoiceDate: dayFromToday(0),
    });
    expect((invoice.items as Array<Record<string, unknown>>).map(({ description, descriptionArabic, quantity, unitPrice }) => [description, descriptionArabic, quantity, unitPrice])).toEqual([
      ['Desk', 'مكتب', 2, 120],
      ['Lamp', '', 3, 15.5],
    ]);

    await view(id);
    expect(await badge().innerText()).toBe('Converted to Invoice');
    const offered = await page.locator('.page-actions button, .view-layout aside button').allInnerTexts();
    expect(offered.map((text) => text.trim())).toEqual(['Back', 'Print / PDF', `Open Invoice ${stored.invoiceNumber}`, 'Delete Proposal']);
    expect(await page.locator('.page-actions .btn-primary').innerText()).toBe('Print / PDF');
    await button(`Open Invoice ${stored.invoiceNumber}`).click();
    await page.waitForURL(new RegExp(`#/invoices/${invoiceId}$`));
  });

  test('a sent proposal past its valid-until date is expired, in its ink, and may still be accepted or rejected', async () => {
    const id = await addProposal(page, company.id, { customerId, date: dayFromToday(-20), until: dayFromToday(-1) });
    await op(page, 'setProposalStatus', { proposalId: id, status: 'sent' });
    await view(id);
    expect(await badge().innerText()).toBe('Expired');
    expect(await watermark().innerText()).toBe('EXPIRED');
    expect(await watermark().evaluate((element) => getComputedStyle(element).color)).toBe('rgb(180, 83, 9)');
    expect(await button('Mark as Accepted').count()).toBe(1);
    expect(await button('Mark as Rejected').count()).toBe(1);
    expect(await button('Mark as Sent').count()).toBe(0);
  });

  test('a rejected proposal cannot be converted until it is reopened', async () => {
    const id = await addProposal(page, company.id, { customerId, until: dayFromToday(10) });
    await op(page, 'setProposalStatus', { proposalId: id, status: 'rejected' });
    await view(id);
    expect(await watermark().evaluate((element) => getComputedStyle(element).color)).toBe('rgb(185, 28, 28)');
    expect(await button('Convert to Invoice').isDisabled()).toBe(true);
    await button('Reopen').click();
    await badge().getByText('Sent').waitFor();
    expect(await button('Convert to Invoice').isDisabled()).toBe(false);
    await confirmed(() => button('Convert to Invoice').click());
    await page.waitForURL(/#\/invoices\/\d+$/);
    expect((await getProposal(id)).status).toBe('converted');
  });

  test('the print language starts at the stored one and changing it stores nothing', async () => {
    const id = await addProposal(page, company.id, { customerId, language: 'ar' });
    await view(id);
    const language = page.getByLabel('Print language');
    expect(await language.inputValue()).toBe('ar');
    expect(await page.locator('.invoice-paper').getAttribute('dir')).toBe('rtl');
    await language.selectOption('en');
    await page.locator('.invoice-paper[dir="ltr"]').waitFor();
    expect((await getProposal(id)).language).toBe('ar');
  });

  test('deleting asks first and returns to the list; cancelling keeps the proposal', async () => {
    const id = await addProposal(page, company.id, { customerId });
    await view(id);
    await button('Delete Proposal').click();
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();
    expect(await getProposal(id)).not.toBeNull();
    await confirmed(() => button('Delete Proposal').click());
    await page.waitForURL(/#\/proposals$/);
    expect(await getProposal(id)).toBeNull();
  });

  test("another company's proposal shows that company's details and design", async () => {
    const other = await activeCompany(page, 'Faraway Ltd', 'شركة بعيدة');
    const otherCustomer = await addCustomer(page, other.id, 'Far Customer');
    const base = await op<Record<string, unknown>>(page, 'defaultDesign');
    await op(page, 'updateCompany', {
      companyId: other.id,
      fields: { invoiceDesign: { ...base, watermarkType: 'text', watermarkText: 'FARAWAY' } },
    });
    const id = await addProposal(page, other.id, { customerId: otherCustomer });
    await op(page, 'saveSetting', { field: 'activeCompanyId', value: company.id });
    await view(id);
    expect(await page.locator('.invoice-paper').innerText()).toContain('Faraway Ltd');
    expect(await page.locator('.invoice-paper').innerText()).not.toContain('Quotes Co');
    expect(await watermark().innerText()).toBe('FARAWAY');
    // The active company stays, stored and shown.
    expect((await op<{ activeCompanyId: number }>(page, 'loadSettings')).activeCompanyId).toBe(company.id);
    expect(await page.locator('.company-switcher [role="combobox"]').innerText()).toContain('Quotes Co');
  });

  test('an unknown proposal shows Proposal not found and a way back to the list', async () => {
    await openFresh(page, app.origin, '/proposals/999999');
    await page.getByText('Proposal not found').waitFor();
    await page.getByRole('button', { name: 'Back' }).click();
    await page.waitForURL(/#\/proposals$/);
  });
});

describe('proposal list', () => {
  const rows = () => page.locator('.list-card tbody tr');
  const shownNumbers = () => rows().locator('td:first-child').allInnerTexts();
  const statusFilter = () => page.getByLabel('Status');

  test('the expired filter, the search by linked invoice number and both empty states', async () => {
    const listed = await activeCompany(page, 'Listing Co');
    await openFresh(page, app.origin, '/proposals');
    await page.getByText('No proposals yet').waitFor();

    const buyer = await addCustomer(page, listed.id, 'Steady Buyer', 'مشتر دائم');
    const expired = await addProposal(page, listed.id, { customerId: buyer, date: dayFromToday(-20), until: dayFromToday(-1) });
    await op(page, 'setProposalStatus', { proposalId: expired, status: 'sent' });
    const sent = await addProposal(page, listed.id, { customerId: buyer, until: dayFromToday(5) });
    await op(page, 'setProposalStatus', { proposalId: sent, status: 'sent' });
    const converted = await addProposal(page, listed.id, { customerId: buyer });
    await op(page, 'convertProposalToInvoice', { proposalId: converted });
    const [expiredNo, sentNo, convertedNo] = await Promise.all([expired, sent, converted].map(async (id) => (await getProposal(id)).proposalNumber));
    const { invoiceNumber } = await getProposal(converted);

    await openFresh(page, app.origin, '/proposals');
    await expect.poll(shownNumbers).toEqual([convertedNo, sentNo, expiredNo]);
    expect(await rows().first().locator('td').nth(5).innerText()).toBe(invoiceNumber);
    expect(await rows().locator('.badge').allInnerTexts()).toEqual(['Converted to Invoice', 'Sent', 'Expired']);
    // A converted proposal is not editable.
    expect(await rows().first().getByRole('button', { name: 'Edit' }).count()).toBe(0);

    await statusFilter().selectOption('expired');
    await expect.poll(shownNumbers).toEqual([expiredNo]);
    await statusFilter().selectOption('sent');
    await expect.poll(shownNumbers).toEqual([sentNo]);
    await statusFilter().selectOption('');

    const search = page.getByPlaceholder('Search by number, customer or invoice…');
    await search.fill(` ${invoiceNumber!.toLowerCase()} `);
    await expect.poll(shownNumbers).toEqual([convertedNo]);
    await search.fill('مشتر');
    await expect.poll(shownNumbers).toEqual([convertedNo, sentNo, expiredNo]);
    await search.fill('nothing like it');
    await page.getByText('No results found').waitFor();

    await search.fill('');
    await rows().first().click();
    await page.waitForURL(new RegExp(`#/proposals/${converted}$`));
  });
});

describe('printed proposal', () => {
  /** Prints the shown proposal as its Print button would, but to a PDF file. */
  async function printToPdf(name: string): Promise<string> {
    await page.evaluate(() => {
      window.print = () => {};
    });
    await button('Print / PDF').click();
    await page.evaluate(() => document.fonts.ready);
    const path = join(pdfFolder, `${name}.pdf`);
    await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
    return path;
  }

  test.each([
    ['ar', /عرض سعر/],
    ['bilingual', /عرض سعر ?\/ ?Proposal/],
  ] as const)('a proposal in %s prints on A4 with its fonts embedded and its Arabic in logical order', async (language, title) => {
    const printing = await activeCompany(page, 'Print Co', 'شركة الطباعة');
    const buyer = await addCustomer(page, printing.id, 'Acme', 'أكمي');
    const id = await addProposal(page, printing.id, {
      customerId: buyer,
      language,
      items: [{ description: 'Office chairs', descriptionArabic: 'كراسي مكتب', quantity: 2, unitPrice: 50 }],
    });
    await view(id);
    const path = await printToPdf(`proposal-${language}`);
    expect(pageSizeMm(path)).toEqual([210, 297]);
    const names = embeddedFonts(path).map((row) => row[0].replace(/^[A-Z]{6}\+/, ''));
    expect(names.some((name) => name.startsWith('Cairo'))).toBe(true);
    expect(embeddedFonts(path).every((row) => row.at(-5) === 'yes')).toBe(true);
    // Each word whole, its letters as printed (extractors disagree only on the order of a ligature's letters).
    const [first] = printedPages(path);
    for (const word of ['شركة', 'الطباعة', 'كراسي', 'مكتب', 'أكمي']) expect(hasArabicWord(first, word), word).toBe(true);
    const text = plainText(path);
    expect(text).toMatch(title);
    expect(text).not.toMatch(/[\ufb50-\ufdff\ufe70-\ufeff\ufffd]/);
  });
});
