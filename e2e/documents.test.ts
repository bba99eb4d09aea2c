// The typed wrappers of invoices, payments, proposals, reports and the
// dashboard against the real core over the browser host's bridge: each
// reaches its operation with the arguments the core expects and gets back the
// shape its type promises.
import { expect, test } from 'vitest';
import * as customers from '../ui/src/records/customers';
import { dashboardFigures } from '../ui/src/records/dashboard';
import * as invoices from '../ui/src/records/invoices';
import type { InvoiceDraft } from '../ui/src/records/invoices';
import * as payments from '../ui/src/records/payments';
import * as proposals from '../ui/src/records/proposals';
import { computeReportFigures, reportYears } from '../ui/src/records/reports';
import { useServedBridge } from './support/app';

useServedBridge();

test('an invoice, its payments, a converted proposal and the figures built on them', async () => {
  const customerId = await customers.createCustomer(1, {
    name: 'Acme', nameArabic: 'أكمي', email: '', phone: '', address: '', addressArabic: '', taxNumber: '', notes: '',
  });
  const draft: InvoiceDraft = {
    quotationNumber: '', invoiceDate: '2025-03-01', dueDate: '2025-03-31', customerId, currency: 'USD', language: 'bilingual',
    items: [
      { key: 'a', productId: null, description: 'Work', descriptionArabic: 'عمل', quantity: 2, unitPrice: 150 },
      { key: 'b', productId: null, description: 'Parts', descriptionArabic: '', quantity: 1, unitPrice: 49.99 },
    ],
    discount: 20, taxRate: 15, notes: '', notesArabic: '',
  };
  expect(await invoices.proposeInvoiceNumber(1)).toEqual({ number: 'INV-00001', sequence: 1 });
  const id = await invoices.createInvoice(draft, 1);
  await expect(invoices.createInvoice(draft, 1, 'draft', 'inv-00001')).rejects.toThrowError(/^numberInUse$/);
  await expect(invoices.createInvoice({ ...draft, customerId: null }, 1)).rejects.toThrowError(/^Customer is required$/);
  const invoice = await invoices.getInvoice(id);
  expect(invoice).toMatchObject({ invoiceNumber: 'INV-00001', total: 379.49, balance: 379.49, status: 'draft' });
  expect(invoice?.items.map((i) => i.description)).toEqual(['Work', 'Parts']);
  expect(invoice?.customer?.nameArabic).toBe('أكمي');
  await invoices.updateInvoice(id, { ...draft, items: [...draft.items].reverse() }, 'INV-0001-A');
  await invoices.setInvoiceStatus(id, 'sent');

  const paymentId = await payments.addPayment({
    invoiceId: id, amount: 100, paymentDate: '2025-03-05', method: 'bankTransfer', reference: ' TR-1 ', notes: '',
  });
  expect((await payments.listPayments(id)).map((p) => [p.amount, p.reference])).toEqual([[100, 'TR-1']]);
  expect(await payments.listReportPayments(1)).toEqual([{ amount: 100, paymentDate: '2025-03-05', currency: 'USD' }]);

  const page = await invoices.queryInvoices(1, { search: ' acme ', status: 'overdue', page: 3, pageSize: 10, today: '2025-04-01' });
  expect(page).toMatchObject({ total: 1, totalAll: 1, page: 1, pageCount: 1 });
  expect(page.rows[0]).toMatchObject({ invoiceNumber: 'INV-0001-A', status: 'partial', effective: 'overdue', customerName: 'Acme' });
  expect((await invoices.listInvoices(1))[0].customerNameArabic).toBe('أكمي');

  const dashboard = await dashboardFigures(1, '2025-04-01');
  expect(dashboard).toMatchObject({ issued: 1, overdue: 1, collected: [{ currency: 'USD', amount: 100 }] });
  expect(dashboard.recent[0].effective).toBe('overdue');
  expect(await reportYears(1, '2026-06-01')).toEqual([2026, 2025]);
  const figures = await computeReportFigures(1, 2025, 'USD', '2025-04-01');
  expect(figures.months[2]).toEqual({ invoiced: 379.49, collected: 100, count: 1 });
  expect(figures.statusCounts.overdue).toEqual({ count: 1, total: 379.49 });

  expect(await proposals.generateProposalNumber(1)).toEqual({ proposalNumber: 'QT-00001', sequence: 1 });
  const proposalId = await proposals.createProposal(draft, 1);
  await proposals.setProposalStatus(proposalId, 'accepted');
  const converted = await proposals.convertProposalToInvoice(proposalId, '2025-05-01');
  expect(await proposals.convertProposalToInvoice(proposalId)).toBe(converted);
  const linked = await proposals.getProposal(proposalId);
  expect(linked).toMatchObject({ status: 'converted', invoiceId: converted, invoiceNumber: 'INV-00002' });
  const found = await proposals.queryProposals(1, { search: 'inv-00002', status: 'converted', page: 1, pageSize: 25 });
  expect(found.rows.map((p) => p.effective)).toEqual(['converted']);
  await invoices.deleteInvoice(converted);
  expect((await proposals.listProposals(1))[0]).toMatchObject({ status: 'accepted', invoiceId: null, invoiceNumber: null });
  await proposals.updateProposal(proposalId, { ...draft, dueDate: '' });
  await proposals.deleteProposal(proposalId);
  expect(await proposals.getProposal(proposalId)).toBeNull();

  await payments.deletePayment(paymentId, id);
  await invoices.recomputeInvoicePayments(id);
  expect((await invoices.getInvoice(id))?.status).toBe('sent');
});
