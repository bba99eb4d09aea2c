// The document being written: its defaults, its lines and the rules of
// saving it. Pure functions, so every rule is tested without a screen.
import type { DraftItem, InvoiceDraft, InvoiceItem } from '../../records/invoices';
import { addDays } from '../../records/money';
import type { Product } from '../../records/products';
import type { AppSettings } from '../../records/settings';
import type { DocumentKind } from './kinds';

/** What a line is made from: any of its values, the rest as a new line has them. */
export type LineValues = Partial<Omit<DraftItem, 'key'>>;

// Grows for every line made while the program runs, so two lines made in
// the same millisecond still have different keys.
let linesMade = 0;

/** A new line: no product, empty descriptions, quantity 1 and price 0 unless given. */
export function newLine(values: LineValues = {}): DraftItem {
  return {
    productId: null,
    description: '',
    descriptionArabic: '',
    quantity: 1,
    unitPrice: 0,
    ...values,
    key: `item-${Date.now()}-${linesMade++}`,
  };
}

/** No description in either language and no price. */
export function isBlank(line: DraftItem): boolean {
  return !line.description.trim() && !line.descriptionArabic.trim() && line.unitPrice === 0;
}

type DefaultFields =
  | 'defaultCurrency'
  | 'defaultInvoiceLanguage'
  | 'defaultTaxRate'
  | 'defaultDueDays'
  | 'defaultValidityDays'
  | 'defaultNotes'
  | 'defaultNotesArabic';

/** A new document of `kind` from the company's defaults, dated `today`. */
export function newDraft(kind: DocumentKind, settings: Pick<AppSettings, DefaultFields>, today: string): InvoiceDraft {
  const days = kind === 'invoice' ? settings.defaultDueDays : settings.defaultValidityDays;
  return {
    quotationNumber: '',
    invoiceDate: today,
    dueDate: days > 0 ? addDays(today, Math.trunc(days)) : '',
    customerId: null,
    currency: settings.defaultCurrency,
    language: settings.defaultInvoiceLanguage,
    items: [newLine()],
    discount: 0,
    taxRate: settings.defaultTaxRate,
    notes: settings.defaultNotes,
    notesArabic: settings.defaultNotesArabic,
  };
}

/** Fresh lines for stored items, in their order; none stored gives one new line. */
export function linesOf(items: readonly InvoiceItem[]): DraftItem[] {
  if (items.length === 0) return [newLine()];
  return items.map(({ productId, description, descriptionArabic, quantity, unitPrice }) =>
    newLine({ productId, description, descriptionArabic, quantity, unitPrice }),
  );
}

/** The draft's content as text, equal for two drafts that differ only in line keys. */
export function draftSignature(draft: InvoiceDraft): string {
  return JSON.stringify({ ...draft, items: draft.items.map(({ key: _key, ...content }) => content) });
}

/** The lines with the one whose key is `key` changed. */
export function changeLine(items: readonly DraftItem[], key: string, changes: LineValues): DraftItem[] {
  return items.map((line) => (line.key === key ? { ...line, ...changes } : line));
}

/** The lines without the one whose key is `key`; never none. */
export function removeLine(items: readonly DraftItem[], key: string): DraftItem[] {
  const left = items.filter((line) => line.key !== key);
  return left.length > 0 ? left : [newLine()];
}

/**
 * The lines with a line for `product` appended; it replaces instead the one
 * line of a draft that holds nothing else yet (descriptions empty as typed, price 0).
 */
export function addProductLine(items: readonly DraftItem[], product: Product): DraftItem[] {
  const line = newLine({
    productId: product.id,
    description: product.name,
    descriptionArabic: product.nameArabic,
    unitPrice: product.unitPrice,
  });
  const only = items.length === 1 ? items[0] : null;
  if (only && only.description === '' && only.descriptionArabic === '' && only.unitPrice === 0) return [line];
  return [...items, line];
}

/** An item read from an import file. */
export interface ImportedItem {
  description: string;
  descriptionArabic: string;
  quantity: number;
  unitPrice: number;
  productId: number | null;
}

/** Replace drops every current line; append keeps those that are not blank. Never no line. */
export function importLines(items: readonly DraftItem[], imported: readonly ImportedItem[], replace: boolean): DraftItem[] {
  const kept = replace ? [] : items.filter((line) => !isBlank(line));
  const lines = [
    ...kept,
    ...imported.map(({ description, descriptionArabic, quantity, unitPrice, productId }) =>
      newLine({ description, descriptionArabic, quantity, unitPrice, productId }),
    ),
  ];
  return lines.length > 0 ? lines : [newLine()];
}

export interface FieldErrors {
  customer?: string;
  items?: string;
  number?: string;
}

/** The texts of the three field errors. */
export interface ErrorTexts {
  noCustomer: string;
  noItems: string;
  required: string;
}

/**
 * Every field error of `draft` at once, or the document to save: the lines
 * with a description in either language, the English description falling
 * back to the Arabic one, both trimmed.
 */
export function checkDraft(
  draft: InvoiceDraft,
  numberText: string,
  texts: ErrorTexts,
): { errors: FieldErrors; document: InvoiceDraft | null } {
  const kept = draft.items.filter((line) => line.description.trim() || line.descriptionArabic.trim());
  const errors: FieldErrors = {};
  if (draft.customerId === null) errors.customer = texts.noCustomer;
  if (kept.length === 0) errors.items = texts.noItems;
  if (!numberText.trim()) errors.number = texts.required;
  if (Object.keys(errors).length > 0) return { errors, document: null };
  const items = kept.map((line) => ({
    ...line,
    description: line.description.trim() || line.descriptionArabic.trim(),
  }));
  return { errors, document: { ...draft, items } };
}

/**
 * The number to hand to the core as typed by the user: the field trimmed,
 * or undefined when it is the number the core would use anyway (the stored
 * one, or the automatic one of a new document).
 */
export function typedNumber(numberText: string, reference: string): string | undefined {
  const typed = numberText.trim();
  return typed === reference ? undefined : typed;
}
