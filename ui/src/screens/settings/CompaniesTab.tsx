import { useEffect, useRef, useState } from 'preact/hooks';
import { t } from '../../i18n';
import { deleteCompany, type CompanySummary } from '../../records/companies';
import { companyLabel } from '../../records/companyLabel';
import { formatCount } from '../../records/money';
import { errorText } from '../../platform/errorText';
import { activeCompanyId, refreshCompanies, switchCompany, useSettings } from '../../state/settings';
import { Button } from '../../ui/Button';
import { DataTable, type Column } from '../../ui/DataTable';
import { focusRowAt } from '../../ui/focusRow';
import { toast } from '../../ui/toasts';
import { deleteRow, type RowDeletion } from '../deleteRow';
import { NewCompanyDialog } from './NewCompanyDialog';

const hasRecords = (company: CompanySummary) => company.invoiceCount + company.customerCount + company.productCount > 0;

/** Why a company may not be deleted, or null when it may. */
function deleteRefusal(company: CompanySummary, companies: readonly CompanySummary[]): string | null {
  if (companies.length <= 1) return t('settings:companies.lastCompany');
  if (hasRecords(company)) return t('settings:companies.cannotDelete');
  return null;
}

function NameCell({ company }: { company: CompanySummary }) {
  const shown = company.name || company.nameArabic || t('settings:companies.unnamed', { id: company.id });
  return (
    <div class="company-cell">
      {company.logo ? <img class="company-thumb" src={company.logo} alt="" /> : <span class="company-thumb" aria-hidden="true" />}
      <div>
        <bdi class="company-cell-name">{shown}</bdi>
        {company.name && company.nameArabic && (
          <div class="muted">
            <bdi dir="rtl" lang="ar">
              {company.nameArabic}
            </bdi>
          </div>
        )}
      </div>
    </div>
  );
}

/** The company list: add, switch to and delete companies. */
export function CompaniesTab() {
  const { settings, companies } = useSettings();
  const [adding, setAdding] = useState(false);
  const label = (company: CompanySummary) => companyLabel(company, settings.language);
  const table = useRef<HTMLDivElement>(null);
  const addButton = useRef<HTMLDivElement>(null);
  // The place of a deleted company's row, for the keyboard to stay there once the list is drawn without it.
  const removedAt = useRef<number | null>(null);
  useEffect(() => {
    if (removedAt.current === null) return;
    focusRowAt(table.current, removedAt.current, addButton.current?.querySelector('button') ?? null);
    removedAt.current = null;
  }, [companies]);

  const switchTo = async (company: CompanySummary) => {
    try {
      await switchCompany(company.id);
      toast.success(t('settings:companies.switched', { name: label(company) }));
    } catch (failure) {
      toast.error(errorText(failure));
    }
  };

  const deletion: RowDeletion<CompanySummary> = {
    refusal: (company) => deleteRefusal(company, companies),
    question: (company) => t('settings:companies.confirmDelete', { name: label(company) }),
    async remove(company) {
      if (!(await deleteCompany(company.id))) return t('settings:companies.cannotDelete');
      const next = companies.find((other) => other.id !== company.id);
      if (company.id === activeCompanyId() && next) await switchCompany(next.id);
      else await refreshCompanies();
      return null;
    },
  };

  const columns: Column<CompanySummary>[] = [
    { key: 'name', header: t('settings:companies.name'), render: (company) => <NameCell company={company} /> },
    { key: 'prefix', header: t('settings:companies.prefix'), render: (company) => <bdi dir="ltr">{company.invoicePrefix}</bdi> },
    { key: 'invoices', header: t('settings:companies.invoices'), align: 'end', render: (company) => <span class="num nowrap">{formatCount(company.invoiceCount)}</span> },
    { key: 'customers', header: t('settings:companies.customers'), align: 'end', render: (company) => <span class="num nowrap">{formatCount(company.customerCount)}</span> },
    { key: 'products', header: t('settings:companies.products'), align: 'end', render: (company) => <span class="num nowrap">{formatCount(company.productCount)}</span> },
    {
      key: 'actions',
      header: '',
      class: 'actions-cell',
      render: (company) => {
        const refusal = deleteRefusal(company, companies);
        return (
          <div class="row-actions">
            {company.id === settings.activeCompanyId ? (
              <span class="badge badge-paid">{t('settings:companies.active')}</span>
            ) : (
              <Button size="sm" onClick={() => void switchTo(company)}>
                {t('settings:companies.switch')}
              </Button>
            )}
            <Button
              variant="ghost"
              size="sm"
              icon="trash"
              aria-label={t('common:actions.delete')}
              title={refusal ?? t('common:actions.delete')}
              disabled={refusal !== null}
              onClick={() => {
                removedAt.current = companies.indexOf(company);
                void deleteRow(deletion, company);
              }}
            />
          </div>
        );
      },
    },
  ];

  return (
    <div class="stack">
      <p class="muted">{t('settings:companies.hint')}</p>
      <section class="card">
        <div class="card-header">
          <h2>{t('settings:companies.title')}</h2>
          <div ref={addButton}>
            <Button variant="primary" size="sm" icon="plus" onClick={() => setAdding(true)}>
              {t('settings:companies.add')}
            </Button>
          </div>
        </div>
        <div class="companies-table" ref={table}>
          <DataTable columns={columns} rows={companies} rowKey={(company) => company.id} />
        </div>
      </section>
      {adding && <NewCompanyDialog onClose={() => setAdding(false)} />}
    </div>
  );
}
