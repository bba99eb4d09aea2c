// Writing an invoice or a proposal in the editor as a user does: the customer
// chosen in its picker, lines typed, the totals' fields and the notes.
import type { Page } from 'playwright-core';

export interface TypedLine {
  description?: string;
  descriptionArabic?: string;
  quantity?: string;
  unitPrice?: string;
}

export interface TypedDocument {
  /** Typed into the customer picker; its first match is chosen. */
  customer?: string;
  currency?: string;
  /** The first fills the editor's empty line; each further one is added. */
  lines?: TypedLine[];
  discount?: string;
  taxRate?: string;
  notes?: string;
  notesArabic?: string;
}

export const editorLines = (page: Page) => page.locator('.line-items tbody tr');

export async function chooseCustomer(page: Page, name: string): Promise<void> {
  const picker = page.getByRole('combobox', { name: 'Customer' });
  await picker.click();
  await picker.fill(name);
  await page.getByRole('option', { name }).click();
}

/** Types the given fields of the line at `index`. */
export async function writeLine(page: Page, index: number, line: TypedLine): Promise<void> {
  const row = editorLines(page).nth(index);
  if (line.description !== undefined) await row.getByLabel('Description', { exact: true }).fill(line.description);
  if (line.descriptionArabic !== undefined) await row.getByLabel('Description (Arabic)').fill(line.descriptionArabic);
  if (line.quantity !== undefined) await row.getByLabel('Qty').fill(line.quantity);
  if (line.unitPrice !== undefined) await row.getByLabel('Price').fill(line.unitPrice);
}

/** Writes `document` into the editor that is open, which starts with its one empty line. */
export async function writeDocument(page: Page, document: TypedDocument): Promise<void> {
  if (document.customer !== undefined) await chooseCustomer(page, document.customer);
  if (document.currency !== undefined) await page.getByLabel('Currency').selectOption(document.currency);
  for (const [index, line] of (document.lines ?? []).entries()) {
    if (index > 0) await page.getByRole('button', { name: 'Add line' }).click();
    await writeLine(page, index, line);
  }
  if (document.discount !== undefined) await page.getByLabel('Discount').fill(document.discount);
  if (document.taxRate !== undefined) await page.getByLabel('Tax rate (%)').fill(document.taxRate);
  if (document.notes !== undefined) await page.getByLabel('Notes - English').fill(document.notes);
  if (document.notesArabic !== undefined) await page.getByLabel('Notes - Arabic').fill(document.notesArabic);
}
