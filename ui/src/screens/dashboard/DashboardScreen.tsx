// The start page: the active company's invoicing over all time, summed per
// currency, and its newest invoices.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { navigate } from '../../state/router';
import { currentLanguage, t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { dashboardFigures, type CurrencyAmount, type DashboardFigures } from '../../records/dashboard';
import { formatCount, formatMoney } from '../../records/money';
import { activeCompanyId, useSettings } from '../../state/settings';
import { Button } from '../../ui/Button';
import { DataTable } from '../../ui/DataTable';
import { EmptyState } from '../../ui/EmptyState';
import { Icon, type IconName } from '../../ui/Icon';
import { Page } from '../../ui/Page';
import { toast } from '../../ui/toasts';
import { invoiceColumns } from '../invoices/invoiceColumns';
import './dashboard.css';

const newInvoice = () => navigate('/invoices/new');

export function DashboardScreen() {
  const { settings } = useSettings();
  // Null until read, and after a failed read: the figures then show their empty values.
  const [figures, setFigures] = useState<DashboardFigures | null>(null);
  const [read, setRead] = useState(false);

  useEffect(() => {
    let current = true;
    dashboardFigures(activeCompanyId()).then(
      (found) => {
        if (!current) return;
        setFigures(found);
        setRead(true);
      },
      (failure: unknown) => current && toast.error(errorText(failure)),
    );
    return () => {
      current = false;
    };
  }, []);

  const money = (sums: CurrencyAmount[] | undefined) => (
    <MoneyLines sums={sums?.length ? sums : [{ currency: settings.defaultCurrency, amount: 0 }]} />
  );

  return (
    <Page
      title={t('dashboard:title')}
      subtitle={t('dashboard:subtitle')}
      actions={
        <Button variant="primary" icon="plus" onClick={newInvoice}>
          {t('dashboard:newInvoice')}
        </Button>
      }
    >
      <div class="stack">
        {!settings.companyName && !settings.companyNameArabic && (
          <div class="notice notice-info" role="note">
            <Icon name="alert" size={18} />
            <span>{t('dashboard:setupCompany')}</span>
            <Button size="sm" onClick={() => navigate('/settings')}>
              {t('dashboard:openSettings')}
            </Button>
          </div>
        )}
        <div class="figure-grid">
          <FigureCard icon="invoice" label={t('dashboard:totalInvoiced')}>
            {money(figures?.invoiced)}
            <div class="figure-sub muted">{t('dashboard:invoiceCount', { count: formatCount(figures?.issued ?? 0) })}</div>
          </FigureCard>
          <FigureCard icon="money" label={t('dashboard:collected')}>
            {money(figures?.collected)}
          </FigureCard>
          <FigureCard icon="clock" label={t('dashboard:outstanding')}>
            {money(figures?.outstanding)}
          </FigureCard>
          <FigureCard icon="alert" label={t('dashboard:overdue')}>
            <div class="figure-value">
              <span class="num">{formatCount(figures?.overdue ?? 0)}</span>
            </div>
          </FigureCard>
        </div>
        <div class="card recent-invoices">
          <div class="card-header">
            <h2>{t('dashboard:recentInvoices')}</h2>
            <Button variant="ghost" size="sm" onClick={() => navigate('/invoices')}>
              {t('dashboard:viewAll')}
            </Button>
          </div>
          {read && (
            <DataTable
              columns={invoiceColumns(['number', 'customer', 'date', 'total', 'status'])}
              rows={figures?.recent ?? []}
              rowKey={(row) => row.id}
              onRowClick={(row) => navigate(`/invoices/${row.id}`)}
              empty={
                <EmptyState
                  title={t('dashboard:empty')}
                  hint={t('dashboard:emptyHint')}
                  actionLabel={t('dashboard:newInvoice')}
                  onAction={newInvoice}
                />
              }
            />
          )}
        </div>
      </div>
    </Page>
  );
}

function FigureCard({ icon, label, children }: { icon: IconName; label: string; children: ComponentChildren }) {
  return (
    <div class="card figure-card">
      <div class="figure-label">
        <span class="figure-icon">
          <Icon name={icon} size={16} />
        </span>
        {label}
      </div>
      {children}
    </div>
  );
}

/** One line per currency, the first large and the others smaller and muted. */
function MoneyLines({ sums }: { sums: CurrencyAmount[] }) {
  const language = currentLanguage();
  return (
    <>
      {sums.map((sum, index) => (
        <div key={sum.currency} class={index === 0 ? 'figure-value' : 'figure-more muted'}>
          {/* A long sum may break between its currency and its figure, never inside the figure. */}
          <span class="num">{formatMoney(sum.amount, sum.currency, language).replace('\u00a0', ' ')}</span>
        </div>
      ))}
    </>
  );
}
