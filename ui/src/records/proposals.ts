import { call } from '../platform/bridge';
import type { Customer } from './customers';
import type { InvoiceDraft, InvoiceItem, InvoiceWithItems } from './invoices';
import type { DocumentLanguage } from './money';
import type { PageRequest, PageResult } from './page';

/** The statuses a proposal can be stored with. */
export type ProposalStatus = 'draft' | 'sent' | 'accepted' | 'rejected' | 'converted';
/** What is shown: a stored status, or "expired" derived at display time. */
export type ShownProposalStatus = ProposalStatus | 'expired';
/** In the order statuses are listed. */
export const PROPOSAL_STATUSES: readonly ShownProposalStatus[] = ['draft', 'sent', 'accepted', 'rejected', 'expired', 'converted'];

export type ProposalItem = InvoiceItem;

/** A proposal as stored. */
export interface Proposal {
  id: number;
  companyId: number;
  proposalNumber: string;
  proposalDate: string;
  validUntil: string | null;
  customerId: number;
  currency: string;
  language: DocumentLanguage;
  subtotal: number;
  discount: number;
  taxRate: number;
  tax: number;
  total: number;
  notes: string;
  notesArabic: string;
  status: ProposalStatus;
  invoiceId: number | null;
  /** The number of the linked invoice, null when there is none. */
  invoiceNumber: string | null;
  createdAt: string;
  updatedAt: string;
}

/** A row of the proposal list: the proposal with its customer's names ("" when the customer is gone). */
export interface ProposalListItem extends Proposal {
  customerName: string;
  customerNameArabic: string;
}

/** A row of the list screen: also the status to show, "expired" included. */
export interface ProposalRow extends ProposalListItem {
  effective: ShownProposalStatus;
}

export interface ProposalWithItems extends Proposal {
  items: ProposalItem[];
  customer: Customer | null;
}

export interface ProposedProposalNumber {
  proposalNumber: string;
  sequence: number;
}

/** The proposal list screen's request: search, status filter ("" for all, "expired" derived) and page. */
export interface ProposalQuery extends PageRequest {
  status: ShownProposalStatus | '';
  /** YYYY-MM-DD; the local date when absent. */
  today?: string;
}

/** "expired" for a draft or sent proposal whose valid-until date is before today; else the stored status. */
export function effectiveProposalStatus(status: ProposalStatus, validUntil: string | null, today: string): ShownProposalStatus {
  return (status === 'draft' || status === 'sent') && !!validUntil && validUntil < today ? 'expired' : status;
}

/**
 * The proposal in invoice shape, as the document page and the editor take it: the number, date and
 * valid-until date in the invoice's places, nothing paid, and the draft status (a proposal's own status
 * is shown by its watermark, never the invoice's).
 */
export function proposalAsDocument(proposal: ProposalWithItems): InvoiceWithItems {
  return {
    id: proposal.id,
    companyId: proposal.companyId,
    invoiceNumber: proposal.proposalNumber,
    quotationNumber: '',
    invoiceDate: proposal.proposalDate,
    dueDate: proposal.validUntil,
    customerId: proposal.customerId,
    currency: proposal.currency,
    language: proposal.language,
    items: proposal.items,
    subtotal: proposal.subtotal,
    discount: proposal.discount,
    taxRate: proposal.taxRate,
    tax: proposal.tax,
    total: proposal.total,
    paid: 0,
    balance: proposal.total,
    notes: proposal.notes,
    notesArabic: proposal.notesArabic,
    status: 'draft',
    createdAt: proposal.createdAt,
    updatedAt: proposal.updatedAt,
    customer: proposal.customer,
  };
}

/** The company's proposals, latest proposal date first, higher id first on the same date. */
export const listProposals = (companyId: number) => call<ProposalListItem[]>('listProposals', { companyId });

/** The proposal, or null when there is none with that id. */
export const getProposal = (proposalId: number) => call<ProposalWithItems | null>('getProposal', { proposalId });

/** The next automatic number in the company; the counter is not changed. */
export const generateProposalNumber = (companyId: number) =>
  call<ProposedProposalNumber>('generateProposalNumber', { companyId });

/**
 * Resolves to the new proposal's id. A typed number other than the proposed one that the company already
 * uses in any letter case rejects with "numberInUse".
 */
export const createProposal = (draft: InvoiceDraft, companyId: number, typedNumber?: string) =>
  call<number>('createProposal', { draft, companyId, typedNumber });

export const updateProposal = (proposalId: number, draft: InvoiceDraft, typedNumber?: string) =>
  call<null>('updateProposal', { proposalId, draft, typedNumber });

/** A converted proposal keeps its status whatever is asked. */
export const setProposalStatus = (proposalId: number, status: ProposalStatus) =>
  call<null>('setProposalStatus', { proposalId, status });

/** An invoice made from the proposal stays. */
export const deleteProposal = (proposalId: number) => call<null>('deleteProposal', { proposalId });

/** Resolves to the id of the draft invoice made from the proposal (the existing one when already converted). */
export const convertProposalToInvoice = (proposalId: number, today?: string) =>
  call<number>('convertProposalToInvoice', { proposalId, today });

/** Exactly the rows the proposal list shows for the request, in its order. */
export const queryProposals = (companyId: number, request: ProposalQuery) =>
  call<PageResult<ProposalRow>>('queryProposals', { companyId, ...request });
