#include "exchange/accountant_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <map>

#include "error.h"
#include "exchange/workbook_file.h"
#include "records/money.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

const std::vector<const char*> invoiceHeaders{
    "Invoice No. / رقم الفاتورة",
    "Date / التاريخ",
    "Due Date / تاريخ الاستحقاق",
    "Customer (English) / العميل بالإنجليزية",
    "Customer (Arabic) / العميل بالعربية",
    "Customer Tax No. / الرقم الضريبي للعميل",
    "Currency / العملة",
    "Subtotal / المجموع الفرعي",
    "Discount / الخصم",
    "Tax Rate (%) / نسبة الضريبة (%)",
    "Tax / الضريبة",
    "Total / الإجمالي",
    "Paid / المدفوع",
    "Balance / المتبقي",
    "Status / الحالة",
    "Quotation No. / رقم عرض السعر",
};
constexpr std::array<double, 16> invoiceWidths{16, 12, 12, 30, 30, 18, 10, 15, 13, 12, 13, 15, 15, 15, 22, 16};

const std::vector<const char*> paymentHeaders{
    "Date / التاريخ",        "Invoice No. / رقم الفاتورة", "Customer / العميل", "Currency / العملة",
    "Amount / المبلغ",       "Method / طريقة الدفع",        "Reference / المرجع",
};
constexpr std::array<double, 7> paymentWidths{12, 16, 30, 10, 15, 24, 24};

const std::vector<const char*> totalHeaders{
    "Currency / العملة", "Invoiced / المفوتر", "Tax / الضريبة", "Collected / المحصل", "Outstanding / المستحق",
};
constexpr std::array<double, 5> totalWidths{12, 18, 18, 18, 18};

// The status and method captions of the interface, in both languages.
const std::map<std::string, std::string, std::less<>> statusCaptions{
    {"draft", "Draft / مسودة"},       {"sent", "Sent / مرسلة"},        {"partial", "Partially Paid / مدفوعة جزئياً"},
    {"paid", "Paid / مدفوعة"},        {"overdue", "Overdue / متأخرة"}, {"cancelled", "Cancelled / ملغاة"},
};
const std::map<std::string, std::string, std::less<>> methodCaptions{
    {"cash", "Cash / نقداً"}, {"bankTransfer", "Bank Transfer / تحويل بنكي"}, {"card", "Card / بطاقة"},
    {"cheque", "Cheque / صك"}, {"other", "Other / أخرى"},
};

std::string captionOf(const std::map<std::string, std::string, std::less<>>& captions, std::string_view value) {
    const auto it = captions.find(value);
    return it == captions.end() ? std::string(value) : it->second;
}

template <std::size_t N>
void setWidths(lxw_worksheet* sheet, const std::array<double, N>& widths) {
    for (lxw_col_t c = 0; c < N; ++c) worksheet_set_column(sheet, c, c, widths[c], nullptr);
}

struct Formats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* literal;  // text format: a formula-like text stays text, also when edited
    std::array<lxw_format*, 3> amounts;  // by the currency's decimals
};

// Writes cells of one sheet, failing with the writer's reason.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, const Formats& formats) : sheet_(sheet), formats_(formats) {}
    void text(lxw_row_t row, lxw_col_t col, std::string_view value);
    void date(lxw_row_t row, lxw_col_t col, std::string_view value);
    void amount(lxw_row_t row, lxw_col_t col, double value, std::string_view currency);
    void number(lxw_row_t row, lxw_col_t col, double value);

private:
    void check(lxw_error result, lxw_row_t row, lxw_col_t col);
    lxw_worksheet* sheet_;
    const Formats& formats_;
};

void SheetWriter::check(lxw_error result, lxw_row_t row, lxw_col_t col) {
    if (result == LXW_NO_ERROR) return;
    char cell[16];
    lxw_rowcol_to_cell(cell, row, col);
    throw Error(std::string("Could not write cell ") + cell + " of the workbook: " + lxw_strerror(result));
}

void SheetWriter::text(lxw_row_t row, lxw_col_t col, std::string_view value) {
    if (value.empty()) return;
    const std::string copy(value);
    const bool formulaLike = std::string_view("=+-@").find(value.front()) != std::string_view::npos;
    check(worksheet_write_string(sheet_, row, col, copy.c_str(), formulaLike ? formats_.literal : nullptr), row, col);
}

void SheetWriter::date(lxw_row_t row, lxw_col_t col, std::string_view value) {
    if (!isCalendarDate(value)) return text(row, col, value);
    lxw_datetime when{};
    when.year = std::stoi(std::string(value.substr(0, 4)));
    when.month = std::stoi(std::string(value.substr(5, 2)));
    when.day = std::stoi(std::string(value.substr(8, 2)));
    check(worksheet_write_datetime(sheet_, row, col, &when, formats_.date), row, col);
}

void SheetWriter::amount(lxw_row_t row, lxw_col_t col, double value, std::string_view currency) {
    const int decimals = std::clamp(currencyDecimals(currency), 0, 2);
    check(worksheet_write_number(sheet_, row, col, roundMoney(value, currency), formats_.amounts[decimals]), row, col);
}

void SheetWriter::number(lxw_row_t row, lxw_col_t col, double value) {
    check(worksheet_write_number(sheet_, row, col, value, nullptr), row, col);
}

struct CurrencyTotals {
    double invoiced = 0, tax = 0, collected = 0, outstanding = 0;
};

// IQD, USD and EUR first, in the order the interface lists them; any other code after them.
struct CurrencyOrder {
    static int rank(const std::string& code) {
        return code == "IQD" ? 0 : code == "USD" ? 1 : code == "EUR" ? 2 : 3;
    }
    bool operator()(const std::string& a, const std::string& b) const {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    }
};

// " AND column >= $2 AND column <= $3" for the ends the period has.
std::string periodCondition(const char* column, const WorkbookPeriod& period, Params& params) {
    std::string sql;
    if (period.from) {
        params.emplace_back(*period.from);
        sql += std::string(" AND ") + column + " >= $" + std::to_string(params.size());
    }
    if (period.to) {
        params.emplace_back(*period.to);
        sql += std::string(" AND ") + column + " <= $" + std::to_string(params.size());
    }
    return sql;
}

}  // namespace

std::vector<std::uint8_t> buildAccountantWorkbook(Database& db, std::int64_t companyId, const WorkbookPeriod& period,
                                                  const std::string& today) {
    if (period.from && period.to && *period.from > *period.to)
        throw Error("Invalid argument 'from': expected a date on or before 'to'");
    if (db.select("SELECT id FROM companies WHERE id = $1", {companyId}).empty()) throw Error("Company not found");

    WorkbookFile file("the accountant's workbook", true);
    lxw_workbook* book = file.book();
    Formats formats{addHeaderFormat(book), workbook_add_format(book), workbook_add_format(book), {}};
    format_set_num_format(formats.date, "yyyy-mm-dd");
    format_set_num_format(formats.literal, "@");
    for (int decimals = 0; decimals <= 2; ++decimals) {
        formats.amounts[decimals] = workbook_add_format(book);
        format_set_num_format(formats.amounts[decimals], decimals == 0 ? "#,##0" : decimals == 1 ? "#,##0.0" : "#,##0.00");
    }
    std::map<std::string, CurrencyTotals, CurrencyOrder> totals;

    lxw_worksheet* invoiceSheet = workbook_add_worksheet(book, "Invoices");
    setWidths(invoiceSheet, invoiceWidths);
    writeHeaderRow(invoiceSheet, invoiceHeaders, formats.header);
    worksheet_autofilter(invoiceSheet, 0, 0, 0, invoiceHeaders.size() - 1);
    {
        SheetWriter out(invoiceSheet, formats);
        Params params{companyId};
        const std::string where = periodCondition("i.invoice_date", period, params);
        Cursor rows(db,
                    "SELECT i.invoice_number, i.invoice_date, i.due_date, c.name, c.name_ar, c.tax_number, i.currency, "
                    "i.subtotal, i.discount, i.tax_rate, i.tax, i.total, i.paid, i.balance, i.status, i.quotation_number "
                    "FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id "
                    "WHERE i.company_id = $1 AND i.status <> 'draft'" + where + " ORDER BY i.invoice_date, i.id",
                    params);
        lxw_row_t row = 1;
        while (rows.next()) {
            const std::string currency(rows.text(6));
            const std::string status(rows.text(14));
            out.text(row, 0, rows.text(0));
            out.date(row, 1, rows.text(1));
            out.date(row, 2, rows.text(2));
            out.text(row, 3, rows.text(3));
            out.text(row, 4, rows.text(4));
            out.text(row, 5, rows.text(5));
            out.text(row, 6, currency);
            for (int c = 7; c <= 13; ++c)
                if (c == 9) out.number(row, c, rows.real(c));
                else out.amount(row, c, rows.real(c), currency);
            out.text(row, 14, captionOf(statusCaptions, effectiveStatus(status, rows.text(2), rows.real(13), today)));
            out.text(row, 15, rows.text(15));
            if (status != "cancelled") {
                CurrencyTotals& sums = totals[currency];
                sums.invoiced += rows.real(11);
                sums.tax += rows.real(10);
                sums.outstanding += std::max(rows.real(13), 0.0);
            }
            ++row;
        }
    }

    lxw_worksheet* paymentSheet = workbook_add_worksheet(book, "Payments");
    setWidths(paymentSheet, paymentWidths);
    writeHeaderRow(paymentSheet, paymentHeaders, formats.header);
    worksheet_autofilter(paymentSheet, 0, 0, 0, paymentHeaders.size() - 1);
    {
        SheetWriter out(paymentSheet, formats);
        Params params{companyId};
        const std::string where = periodCondition("p.payment_date", period, params);
        Cursor rows(db,
                    "SELECT p.payment_date, i.invoice_number, c.name, i.currency, p.amount, p.method, p.reference "
                    "FROM payments p JOIN invoices i ON i.id = p.invoice_id LEFT JOIN customers c ON c.id = i.customer_id "
                    "WHERE i.company_id = $1 AND i.status <> 'cancelled'" + where + " ORDER BY p.payment_date, p.id",
                    params);
        lxw_row_t row = 1;
        while (rows.next()) {
            const std::string currency(rows.text(3));
            out.date(row, 0, rows.text(0));
            out.text(row, 1, rows.text(1));
            out.text(row, 2, rows.text(2));
            out.text(row, 3, currency);
            out.amount(row, 4, rows.real(4), currency);
            out.text(row, 5, captionOf(methodCaptions, rows.text(5)));
            out.text(row, 6, rows.text(6));
            totals[currency].collected += rows.real(4);
            ++row;
        }
    }

    lxw_worksheet* totalSheet = workbook_add_worksheet(book, "Totals");
    setWidths(totalSheet, totalWidths);
    writeHeaderRow(totalSheet, totalHeaders, formats.header);
    {
        SheetWriter out(totalSheet, formats);
        lxw_row_t row = 1;
        for (const auto& [currency, sums] : totals) {
            out.text(row, 0, currency);
            out.amount(row, 1, sums.invoiced, currency);
            out.amount(row, 2, sums.tax, currency);
            out.amount(row, 3, sums.collected, currency);
            out.amount(row, 4, sums.outstanding, currency);
            ++row;
        }
    }
    return file.finish();
}

}  // namespace tallyvane
