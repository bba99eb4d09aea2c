// A customer's statement of account: the period and currency chosen here, the
// entries with their running balance (each number opens its invoice), the
// totals, and the statement printed through the customer's company design.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { currentLanguage, t } from '../../i18n';
import { errorText } from '../../platform/errorText';
import { displayName } from '../../records/displayName';
import { formatAmount, formatDate, formatMoney, todayDate, type DocumentLanguage } from '../../records/money';
import { isBackwards, periodOf, type Period } from '../../records/period';
import { customerStatement, type Statement, type StatementEntry } from '../../records/statements';
import { getLocation, navigate } from '../../state/router';
import { useSettings } from '../../state/settings';
import { Button } from '../../ui/Button';
import { DataTable, type Column } from '../../ui/DataTable';
import { SelectField } from '../../ui/fields';
import { Page } from '../../ui/Page';
import { PaginationBar } from '../../ui/PaginationBar';
import { pageWindow, usePageRequest, type PageRequest } from '../../ui/pagination';
import { PeriodField } from '../../ui/PeriodField';
import { toast } from '../../ui/toasts';
import { pageSettings, useDocumentCompany } from '../../documents/documentCompany';
import { PrintLanguageField } from '../../documents/PrintLanguageField';
import { StatementPage, statementPeriodText } from '../../documents/statement/StatementPage';
import { useStatementPrint } from './useStatementPrint';
import './statement.css';

type Shown = { state: 'loading' } | { state: 'absent' } | { state: 'shown'; statement: Statement };

export function StatementScreen({ customerId }: { customerId: number }) {
  const [period, setPeriod] = useState<Period>(() => periodOf('thisYear'));
  // The one asked for in the path (an invoice's), else unset until the first
  // answer names the customer's most used currency.
  const [currency, setCurrency] = useState<string | undefined>(() => getLocation().query.get('currency') || undefined);
  const [shown, setShown] = useState<Shown>({ state: 'loading' });
  const latest = useRef(0);
  // Only the page shown is asked for: a long statement costs the screen one page.
  const pages = usePageRequest('statement', `${customerId} ${currency ?? ''} ${period.from ?? ''} ${period.to ?? ''}`);

  useEffect(() => {
    if (!Number.isInteger(customerId)) return setShown({ state: 'absent' });
    if (isBackwards(period)) return;
    // A late answer for an earlier choice never overwrites the newer one.
    const ticket = ++latest.current;
    customerStatement(customerId, period, currency, { page: pages.page, pageSize: pages.pageSize }).then(
      (statement) => {
        if (ticket !== latest.current) return;
        setShown({ state: 'shown', statement });
        setCurrency(statement.currency);
      },
      (failure: unknown) => {
        if (ticket !== latest.current) return;
        if (failure instanceof Error && failure.message === 'Customer not found') setShown({ state: 'absent' });
        else toast.error(errorText(failure));
      },
    );
  }, [customerId, period.from, period.to, currency, pages.page, pages.pageSize]);

  const back = (
    <Button icon="back" onClick={() => navigate('/customers')}>
      {t('common:actions.back')}
    </Button>
  );
  if (shown.state !== 'shown')
    return (
      <Page title={t('statement:title')} actions={back}>
        <p class="muted">{t(shown.state === 'loading' ? 'common:messages.loading' : 'statement:notFound')}</p>
      </Page>
    );
  return (
    <StatementView statement={shown.statement} period={period} setPeriod={setPeriod} setCurrency={setCurrency} pages={pages} back={back} />
  );
}

interface ViewProps {
  statement: Statement;
  period: Period;
  setPeriod(period: Period): void;
  setCurrency(currency: string): void;
  pages: PageRequest;
  back: ComponentChildren;
}

function StatementView({ statement, period, setPeriod, setCurrency, pages, back }: ViewProps) {
  const language = currentLanguage();
  const { settings: active } = useSettings();
  const profile = useDocumentCompany(statement.customer.id, statement.companyId);
  const settings = pageSettings(active, profile ?? null);
  const [printLanguage, setPrintLanguage] = useState<DocumentLanguage | null>(null);
  const documentLanguage = printLanguage ?? settings.defaultInvoiceLanguage;
  const design = settings.invoiceDesign;
  const name = displayName(statement.customer, language);
  // Printed whole: its entries are fetched when it is asked for.
  const whole = () => customerStatement(statement.customer.id, { from: statement.from, to: statement.to }, statement.currency);
  const print = useStatementPrint(`${t('statement:title')} ${name} ${statementPeriodText(statement)}`, design, profile !== undefined, whole);

  const currencies = statement.currencies.includes(statement.currency) ? statement.currencies : [statement.currency, ...statement.currencies];
  const money = (value: number) => <span class="num">{formatMoney(value, statement.currency, language)}</span>;
  const amount = (value: number) => <span class="num">{formatAmount(value, statement.currency)}</span>;
  const view = pageWindow(statement.entryCount, statement.page ?? 1, pages.pageSize);

  const columns: Column<StatementEntry>[] = [
    { key: 'date', header: t('statement:date'), class: 'nowrap', render: (entry) => formatDate(entry.date, language) },
    { key: 'entry', header: t('statement:entry'), render: (entry) => <EntryCell entry={entry} /> },
    { key: 'debit', header: t('statement:debit'), align: 'end', render: (entry) => entry.debit > 0 && amount(entry.debit) },
    { key: 'credit', header: t('statement:credit'), align: 'end', render: (entry) => entry.credit > 0 && amount(entry.credit) },
    { key: 'balance', header: t('statement:balance'), align: 'end', render: (entry) => <strong>{amount(entry.balance)}</strong> },
  ];

  const title = (
    <span>
      {t('statement:title')} — <bdi>{name}</bdi>
    </span>
  );
  const actions = (
    <>
      {back}
      <Button icon="download" disabled={!print.ready} onClick={() => print.request('pdf')}>
        {t('common:actions.savePdf')}
      </Button>
      <Button variant="primary" icon="print" disabled={!print.ready} onClick={() => print.request('print')}>
        {t('common:actions.print')}
      </Button>
    </>
  );

  return (
    <Page title={title} actions={actions}>
      <div class="stack statement" data-period={`${statementPeriodText(statement)} ${statement.currency}`}>
        <div class="card no-print">
          <div class="card-body statement-choices">
            <PeriodField value={period} onChange={setPeriod} />
            <SelectField
              label={t('common:labels.currency')}
              value={statement.currency}
              onChange={setCurrency}
              options={currencies.map((code) => ({ value: code, label: code }))}
            />
            <PrintLanguageField value={documentLanguage} onChange={setPrintLanguage} />
          </div>
        </div>
        <div class="grid grid-4 no-print">
          <Headline label={t('statement:opening')}>{money(statement.opening)}</Headline>
          <Headline label={t('statement:invoiced')}>{money(statement.invoiced)}</Headline>
          <Headline label={t('statement:paid')}>{money(statement.paid)}</Headline>
          <Headline label={t('statement:closing')} strong>
            {money(statement.closing)}
          </Headline>
        </div>
        <section class="card no-print">
          <DataTable
            columns={columns}
            rows={statement.entries}
            rowKey={(entry) => `${entry.kind}-${entry.id}`}
            empty={<p class="empty-state statement-empty">{t('statement:noEntries')}</p>}
          />
          <PaginationBar window={view} setPage={pages.setPage} setPageSize={pages.setPageSize} />
        </section>
      </div>
      {print.statement && (
        // Drawn only once asked for, out of sight: a long statement costs the screen nothing until it prints.
        <div class="statement-print-source" aria-hidden="true">
          <StatementPage statement={print.statement} settings={settings} design={design} language={documentLanguage} today={todayDate()} />
        </div>
      )}
    </Page>
  );
}

const methodKeys = { cash: 'cash', bankTransfer: 'bankTransfer', card: 'card', cheque: 'cheque', other: 'other' } as const;

/** What the entry is, its invoice's number as a link to it, and for a payment its method and reference. */
function EntryCell({ entry }: { entry: StatementEntry }) {
  const method = entry.kind === 'payment' ? methodKeys[entry.method as keyof typeof methodKeys] : undefined;
  return (
    <span class="statement-entry">
      {t(entry.kind === 'invoice' ? 'statement:invoice' : 'statement:payment')}{' '}
      <a class="ltr" dir="ltr" href={`#/invoices/${entry.invoiceId}`}>
        {entry.number}
      </a>
      {method && <span class="muted"> · {t(`invoice:methods.${method}`)}</span>}
      {entry.reference && (
        <span class="muted">
          {' · '}
          <bdi>{entry.reference}</bdi>
        </span>
      )}
    </span>
  );
}

function Headline({ label, strong, children }: { label: string; strong?: boolean; children: ComponentChildren }) {
  return (
    <div class={strong ? 'card report-headline statement-closing' : 'card report-headline'}>
      <span class="muted">{label}</span>
      <strong>{children}</strong>
    </div>
  );
}
