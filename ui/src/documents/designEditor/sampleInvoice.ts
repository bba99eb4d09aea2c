// The invoice shown in the design preview: three lines, a part payment and
// a customer, in the company's own currency, numbering, tax rate and notes,
// so the preview looks like the company's real invoices.
import { addDays, computeTotals, formatDocumentNumber, lineTotal, todayDate } from '../../records/money';
import type { AppSettings } from '../../records/settings';
import type { PageDocument } from '../DocumentPage';

type SampleSettings = Pick<
  AppSettings,
  | 'invoicePrefix'
  | 'proposalPrefix'
  | 'invoiceNumberLength'
  | 'defaultCurrency'
  | 'defaultDueDays'
  | 'defaultTaxRate'
  | 'defaultNotes'
  | 'defaultNotesArabic'
>;

const LINES = [
  { description: 'Network Service', descriptionArabic: 'خدمة الشبكة', quantity: 1, iqd: 500000, other: 400 },
  { description: 'Installation', descriptionArabic: 'التركيب', quantity: 2, iqd: 75000, other: 60 },
  { description: 'Monthly Maintenance', descriptionArabic: 'الصيانة الشهرية', quantity: 3, iqd: 50000, other: 40 },
];

const CUSTOMER = {
  name: 'ABC Trading Company',
  nameArabic: 'شركة ABC التجارية',
  email: 'accounts@abctrading.example',
  phone: '+964 770 000 0000',
  address: 'Baghdad, Iraq',
  addressArabic: 'بغداد، العراق',
  taxNumber: '300123456',
};

export function sampleInvoice(settings: SampleSettings, today: string = todayDate()): PageDocument {
  const currency = settings.defaultCurrency;
  const iqd = currency === 'IQD';
  const items = LINES.map((line, index) => {
    const unitPrice = iqd ? line.iqd : line.other;
    return {
      id: index + 1,
      description: line.description,
      descriptionArabic: line.descriptionArabic,
      quantity: line.quantity,
      unitPrice,
      total: lineTotal(line.quantity, unitPrice, currency),
    };
  });
  const totals = computeTotals(items, 0, settings.defaultTaxRate, iqd ? 300000 : 250, currency);
  const dueDays = Math.trunc(settings.defaultDueDays) || 30;
  return {
    invoiceNumber: formatDocumentNumber(settings.invoicePrefix, 1, settings.invoiceNumberLength),
    quotationNumber: formatDocumentNumber(settings.proposalPrefix, 1, settings.invoiceNumberLength),
    invoiceDate: today,
    dueDate: addDays(today, dueDays),
    currency,
    status: 'partial',
    ...totals,
    taxRate: settings.defaultTaxRate,
    notes: settings.defaultNotes || 'Payment by bank transfer within 30 days.',
    notesArabic: settings.defaultNotesArabic || 'الدفع بتحويل بنكي خلال 30 يوماً.',
    items,
    customer: CUSTOMER,
  };
}
