// The route table: every interface path and the screen drawn for it.
import type { ComponentChildren } from 'preact';
import { InvoiceView } from '../documents/InvoiceView';
import { ProposalView } from '../documents/ProposalView';
import { ReceiptView } from '../documents/receipt/ReceiptView';
import { CustomersScreen } from '../screens/customers/CustomersScreen';
import { DashboardScreen } from '../screens/dashboard/DashboardScreen';
import { DocumentEditor } from '../screens/editor/DocumentEditor';
import { InvoicesScreen } from '../screens/invoices/InvoicesScreen';
import { ProductsScreen } from '../screens/products/ProductsScreen';
import { ProposalsScreen } from '../screens/proposals/ProposalsScreen';
import { ReportsScreen } from '../screens/reports/ReportsScreen';
import { SettingsScreen } from '../screens/settings/SettingsScreen';
import { StatementScreen } from '../screens/statement/StatementScreen';
import { About } from './About';
import { matchPath } from '../state/router';

export interface Route {
  path: string;
  render(params: Record<string, string>): ComponentChildren;
}

export const routes: Route[] = [
  { path: '/', render: () => <DashboardScreen /> },
  { path: '/invoices', render: () => <InvoicesScreen /> },
  { path: '/invoices/new', render: () => <DocumentEditor key="invoice-new" kind="invoice" /> },
  { path: '/invoices/:id', render: ({ id }) => <InvoiceView id={Number(id)} /> },
  {
    path: '/invoices/:id/payments/:paymentId/receipt',
    // Keyed by the payment, so another receipt of the same invoice is read afresh.
    render: ({ id, paymentId }) => <ReceiptView key={`${id}/${paymentId}`} invoiceId={Number(id)} paymentId={Number(paymentId)} />,
  },
  { path: '/invoices/:id/edit', render: ({ id }) => <DocumentEditor key={`invoice-${id}`} kind="invoice" id={Number(id)} /> },
  { path: '/proposals', render: () => <ProposalsScreen /> },
  { path: '/proposals/new', render: () => <DocumentEditor key="proposal-new" kind="proposal" /> },
  { path: '/proposals/:id', render: ({ id }) => <ProposalView id={Number(id)} /> },
  { path: '/proposals/:id/edit', render: ({ id }) => <DocumentEditor key={`proposal-${id}`} kind="proposal" id={Number(id)} /> },
  { path: '/customers', render: () => <CustomersScreen /> },
  { path: '/customers/:id/statement', render: ({ id }) => <StatementScreen key={id} customerId={Number(id)} /> },
  { path: '/products', render: () => <ProductsScreen /> },
  { path: '/reports', render: () => <ReportsScreen /> },
  { path: '/settings', render: () => <SettingsScreen /> },
  { path: '/about', render: () => <About /> },
];

/** The first route whose pattern matches, with its parameters; null for an unknown path. */
export function resolveRoute(path: string): { route: Route; params: Record<string, string> } | null {
  for (const route of routes) {
    const params = matchPath(route.path, path);
    if (params) return { route, params };
  }
  return null;
}
