// The few facts in which the editor of an invoice and of a proposal differ:
// texts, paths, and the operations that read, number and save each kind.
import type { TranslationKey } from '../../i18n';
import type { Customer } from '../../records/customers';
import { createInvoice, getInvoice, proposeInvoiceNumber, updateInvoice, type InvoiceDraft } from '../../records/invoices';
import { createProposal, generateProposalNumber, getProposal, updateProposal } from '../../records/proposals';
import { linesOf } from './draft';

export type DocumentKind = 'invoice' | 'proposal';

/** A stored document opened for editing. */
export interface StoredDocument {
  id: number;
  companyId: number;
  number: string;
  /** The stored paid amount; 0 for a proposal. */
  paid: number;
  /** A converted proposal is not edited. */
  converted: boolean;
  draft: InvoiceDraft;
  /** Its customer, shown chosen before the company's customers are read. */
  customer: Customer | null;
}

export interface EditorKind {
  kind: DocumentKind;
  /** The view of a stored document. */
  viewPath(id: number): string;
  texts: Record<'create' | 'edit' | 'save' | 'number' | 'numberHint' | 'date' | 'dueDate' | 'notFound' | 'numberInUse', TranslationKey>;
  /** The stored document, or null when there is none with that id. */
  open(id: number): Promise<StoredDocument | null>;
  /** The automatic number of a new document in the company. */
  proposeNumber(companyId: number): Promise<string>;
  /** Resolves to the new document's id. */
  create(draft: InvoiceDraft, companyId: number, typedNumber: string | undefined): Promise<number>;
  update(id: number, draft: InvoiceDraft, typedNumber: string | undefined): Promise<unknown>;
}

const invoiceKind: EditorKind = {
  kind: 'invoice',
  viewPath: (id) => `/invoices/${id}`,
  texts: {
    create: 'invoice:create',
    edit: 'invoice:edit',
    save: 'invoice:save',
    number: 'invoice:invoiceNumber',
    numberHint: 'invoice:numberHint',
    date: 'invoice:invoiceDate',
    dueDate: 'invoice:dueDate',
    notFound: 'invoice:notFound',
    numberInUse: 'invoice:numberInUse',
  },
  async open(id) {
    const invoice = await getInvoice(id);
    if (!invoice) return null;
    return {
      id: invoice.id,
      companyId: invoice.companyId,
      number: invoice.invoiceNumber,
      paid: invoice.paid,
      converted: false,
      customer: invoice.customer,
      draft: {
        quotationNumber: invoice.quotationNumber,
        invoiceDate: invoice.invoiceDate,
        dueDate: invoice.dueDate ?? '',
        customerId: invoice.customerId,
        currency: invoice.currency,
        language: invoice.language,
        items: linesOf(invoice.items),
        discount: invoice.discount,
        taxRate: invoice.taxRate,
        notes: invoice.notes,
        notesArabic: invoice.notesArabic,
      },
    };
  },
  proposeNumber: async (companyId) => (await proposeInvoiceNumber(companyId)).number,
  create: (draft, companyId, typed) => createInvoice(draft, companyId, 'draft', typed),
  update: (id, draft, typed) => updateInvoice(id, draft, typed),
};

const proposalKind: EditorKind = {
  kind: 'proposal',
  viewPath: (id) => `/proposals/${id}`,
  texts: {
    create: 'proposal:create',
    edit: 'proposal:edit',
    save: 'proposal:save',
    number: 'proposal:number',
    numberHint: 'proposal:numberHint',
    date: 'proposal:date',
    dueDate: 'proposal:validUntil',
    notFound: 'proposal:notFound',
    numberInUse: 'proposal:numberInUse',
  },
  async open(id) {
    const proposal = await getProposal(id);
    if (!proposal) return null;
    return {
      id: proposal.id,
      companyId: proposal.companyId,
      number: proposal.proposalNumber,
      paid: 0,
      converted: proposal.status === 'converted',
      customer: proposal.customer,
      draft: {
        quotationNumber: '',
        invoiceDate: proposal.proposalDate,
        dueDate: proposal.validUntil ?? '',
        customerId: proposal.customerId,
        currency: proposal.currency,
        language: proposal.language,
        items: linesOf(proposal.items),
        discount: proposal.discount,
        taxRate: proposal.taxRate,
        notes: proposal.notes,
        notesArabic: proposal.notesArabic,
      },
    };
  },
  proposeNumber: async (companyId) => (await generateProposalNumber(companyId)).proposalNumber,
  create: (draft, companyId, typed) => createProposal(draft, companyId, typed),
  update: (id, draft, typed) => updateProposal(id, draft, typed),
};

export const editorKinds: Record<DocumentKind, EditorKind> = { invoice: invoiceKind, proposal: proposalKind };
