// One company's year in one currency: headline figures, the months with their
// bars, the top customers and the invoices by status. The core answers each
// change of year or currency from its indexes, so the screen never holds the
// company's whole invoice list.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { currentLanguage, t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { displayName } from '../../records/displayName';
import { CURRENCIES, formatCount, formatMoney, monthName, todayDate, type ShownInvoiceStatus } from '../../records/money';
import {
  computeReportFigures,
  emptyReportFigures,
  reportYears,
  type CustomerFigures,
  type ReportFigures,
} from '../../records/reports';
import { activeCompanyId, useSettings } from '../../state/settings';
import { UserText } from '../../ui/cells';
import { DataTable, type Column } from '../../ui/DataTable';
import { SelectField } from '../../ui/fields';
import { Page } from '../../ui/Page';
import { StatusBadge } from '../../ui/StatusBadge';
import { toast } from '../../ui/toasts';
import { monthBars } from './reportBars';
import './reports.css';

const STATUS_ORDER: readonly ShownInvoiceStatus[] = ['draft', 'sent', 'partial', 'paid', 'overdue', 'cancelled'];

const currentYear = () => Number(todayDate().slice(0, 4));

/** Figures with the period they answer. */
interface Answer {
  year: number;
  currency: string;
  figures: ReportFigures;
}

export function ReportsScreen() {
  const { settings } = useSettings();
  const [years, setYears] = useState<number[]>(() => [currentYear()]);
  const [year, setYear] = useState(currentYear);
  const [currency, setCurrency] = useState<string>(settings.defaultCurrency);
  // The previous period stays drawn until the next one's figures arrive;
  // nothing is drawn before the first answer.
  const [answer, setAnswer] = useState<Answer | null>(null);
  const latest = useRef(0);

  useEffect(() => {
    reportYears(activeCompanyId()).then(setYears, (failure: unknown) => toast.error(errorText(failure)));
  }, []);

  useEffect(() => {
    // A late answer for an earlier choice never overwrites the newer one.
    const ticket = ++latest.current;
    const answered = (figures: ReportFigures) => ticket === latest.current && setAnswer({ year, currency, figures });
    computeReportFigures(activeCompanyId(), year, currency).then(answered, (failure: unknown) => {
      if (ticket === latest.current) toast.error(errorText(failure));
      answered(emptyReportFigures());
    });
  }, [year, currency]);

  return (
    <Page
      title={t('reports:title')}
      subtitle={t('reports:note')}
      actions={
        <>
          <SelectField
            aria-label={t('reports:year')}
            value={String(year)}
            onChange={(value) => setYear(Number(value))}
            options={years.map((choice) => ({ value: String(choice), label: String(choice) }))}
          />
          <SelectField
            aria-label={t('common:labels.currency')}
            value={currency}
            onChange={setCurrency}
            options={CURRENCIES.map(({ code }) => ({ value: code, label: code }))}
          />
        </>
      }
    >
      {answer ? <Figures answer={answer} language={currentLanguage()} /> : <p class="muted">{t('common:messages.loading')}</p>}
    </Page>
  );
}

const count = (value: number) => <span class="num">{formatCount(value)}</span>;

function Figures({ answer: { year, currency, figures }, language }: { answer: Answer; language: string }) {
  const money = (amount: number) => <span class="num">{formatMoney(amount, currency, language)}</span>;
  const bars = monthBars(figures.months);
  const customerColumns: Column<CustomerFigures>[] = [
    { key: 'customer', header: t('invoice:customer'), class: 'col-text', render: (row) => <UserText>{displayName(row, language)}</UserText> },
    { key: 'count', header: t('reports:invoices'), align: 'end', render: (row) => count(row.count) },
    { key: 'invoiced', header: t('reports:invoiced'), align: 'end', render: (row) => money(row.total) },
    { key: 'outstanding', header: t('reports:outstanding'), align: 'end', render: (row) => money(row.balance) },
  ];
  const statusColumns: Column<ShownInvoiceStatus>[] = [
    { key: 'status', header: t('common:labels.status'), render: (status) => <StatusBadge status={status} /> },
    { key: 'count', header: t('reports:count'), align: 'end', render: (status) => count(figures.statusCounts[status]?.count ?? 0) },
    { key: 'total', header: t('invoice:total'), align: 'end', render: (status) => money(figures.statusCounts[status]?.total ?? 0) },
  ];

  return (
    // The period drawn, for whoever waits for a change of year or currency to show.
    <div class="stack reports" data-period={`${year} ${currency}`}>
      <div class="grid grid-4">
        <Headline label={t('reports:invoiced')}>{money(figures.totals.invoiced)}</Headline>
        <Headline label={t('reports:collected')}>{money(figures.totals.collected)}</Headline>
        <Headline label={t('reports:outstanding')}>{money(figures.totals.outstanding)}</Headline>
        <Headline label={t('reports:invoices')}>{count(figures.totals.count)}</Headline>
      </div>

      <section class="card">
        <div class="card-header">
          <h2>{t('reports:monthly')}</h2>
        </div>
        <div class="table-wrap">
          <table class="data-table report-months">
            <thead>
              <tr>
                <th>{t('reports:month')}</th>
                <th class="align-end">{t('reports:invoices')}</th>
                <th class="align-end">{t('reports:invoiced')}</th>
                <th class="align-end">{t('reports:collected')}</th>
                <th class="report-bars-column" />
              </tr>
            </thead>
            <tbody>
              {figures.months.map((month, index) => (
                <tr key={index}>
                  <td>{monthName(index, language)}</td>
                  <td class="align-end">{count(month.count)}</td>
                  <td class="align-end">{money(month.invoiced)}</td>
                  <td class="align-end">{money(month.collected)}</td>
                  <td>
                    <Bar kind="invoiced" label={t('reports:invoiced')} percent={bars[index].invoiced} />
                    <Bar kind="collected" label={t('reports:collected')} percent={bars[index].collected} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </section>

      <div class="grid grid-2 report-lists">
        <section class="card">
          <div class="card-header">
            <h2>{t('reports:topCustomers')}</h2>
          </div>
          <DataTable
            columns={customerColumns}
            rows={figures.topCustomers}
            rowKey={(row) => row.customerId}
            empty={<p class="empty-state report-empty">{t('reports:noData')}</p>}
          />
        </section>
        <section class="card">
          <div class="card-header">
            <h2>{t('reports:statusBreakdown')}</h2>
          </div>
          <DataTable columns={statusColumns} rows={STATUS_ORDER} rowKey={(status) => status} />
        </section>
      </div>
    </div>
  );
}

function Headline({ label, children }: { label: string; children: ComponentChildren }) {
  return (
    <div class="card report-headline">
      <span class="muted">{label}</span>
      <strong>{children}</strong>
    </div>
  );
}

function Bar({ kind, label, percent }: { kind: 'invoiced' | 'collected'; label: string; percent: number }) {
  return (
    <div class={`report-bar report-bar-${kind}`} title={label}>
      <div class="report-bar-fill" style={{ width: `${percent}%` }} />
    </div>
  );
}
