/*
 * Builds the accountant's .xlsx in memory with libxlsxwriter. The shared cell formats are made
 * first, then three sheets are written in turn, each through a SheetWriter that tracks the current
 * cell and throws Error on any failed write. Invoice and payment rows stream from period-filtered
 * Cursor queries. While those rows are written, sums per currency build up in a map ordered by
 * CurrencyOrder. The Totals sheet is written from that map, so it must come after the other two
 * sheets.
 */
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

// The width is given in libxlsxwriter's character units.
struct Column {
    const char* header;
    double width;
};

// The order of these columns must match the order of the out calls in the invoice loop, because
// each call fills the next column.
const std::vector<Column> invoiceColumns{
    {"Invoice No. / رقم الفاتورة", 16},
    {"Date / التاريخ", 12},
    {"Due Date / تاريخ الاستحقاق", 12},
    {"Customer (English) / العميل بالإنجليزية", 30},
    {"Customer (Arabic) / العميل بالعربية", 30},
    {"Customer Tax No. / الرقم الضريبي للعميل", 18},
    {"Currency / العملة", 10},
    {"Subtotal / المجموع الفرعي", 15},
    {"Discount / الخصم", 13},
    {"Tax Rate (%) / نسبة الضريبة (%)", 12},
    {"Tax / الضريبة", 13},
    {"Total / الإجمالي", 15},
    {"Paid / المدفوع", 15},
    {"Balance / المتبقي", 15},
    {"Status / الحالة", 22},
    {"Quotation No. / رقم عرض السعر", 16},
};

// Must match the order of the cell calls in the payments loop.
const std::vector<Column> paymentColumns{
    {"Date / التاريخ", 12},    {"Invoice No. / رقم الفاتورة", 16}, {"Customer / العميل", 30},
    {"Currency / العملة", 10}, {"Amount / المبلغ", 15},            {"Method / طريقة الدفع", 24},
    {"Reference / المرجع", 24},
};

const std::vector<Column> totalColumns{
    {"Currency / العملة", 12},  {"Invoiced / المفوتر", 18},    {"Tax / الضريبة", 18},
    {"Collected / المحصل", 18}, {"Outstanding / المستحق", 18},
};

// The status and method captions of the interface, in both languages.
const std::map<std::string, std::string, std::less<>> statusCaptions{
    {"draft", "Draft / مسودة"},       {"sent", "Sent / مرسلة"},        {"partial", "Partially Paid / مدفوعة جزئياً"},
    {"paid", "Paid / مدفوعة"},        {"overdue", "Overdue / متأخرة"}, {"cancelled", "Cancelled / ملغاة"},
};
const std::map<std::string, std::string, std::less<>> methodCaptions{
    {"cash", "Cash / نقداً"}, {"bankTransfer", "Bank Transfer / تحويل بنكي"}, {"card", "Card / بطاقة"},
    {"cheque", "Cheque / صك"}, {"other", "Other / أخرى"},
};

// A value with no caption is written as it stands, so "crypto" stays "crypto".
std::string captionOf(const std::map<std::string, std::string, std::less<>>& captions, std::string_view value) {
    const auto it = captions.find(value);
    return it == captions.end() ? std::string(value) : it->second;
}

// The formats are created once per workbook and shared by all three sheets. The amounts array is
// indexed by the number of decimals, from 0 to 2.
struct Formats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* literal;  // text format: a formula-like text stays text, also when edited
    std::array<lxw_format*, 3> amounts;  // by the currency's decimals
};

// A sheet with its header row (widths set, frozen, and with a filter when
// `filtered`), and a writer of the rows below it, cell after cell, failing
// with the writer's reason.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, const char* name, const std::vector<Column>& columns, bool filtered,
                const Formats& formats);
    void text(std::string_view value);
    void date(std::string_view value);
    void amount(double value, std::string_view currency);
    void number(double value);
    void endRow();

private:
    void check(lxw_error result);
    lxw_worksheet* sheet_;
    const Formats& formats_;
    // Row 0 holds the headers, so data starts on row 1. col_ goes back to 0 at each endRow.
    lxw_row_t row_ = 1;
    lxw_col_t col_ = 0;
    std::string text_;  // the writer takes a terminated string; reused to spare an allocation per cell
};

SheetWriter::SheetWriter(lxw_workbook* book, const char* name, const std::vector<Column>& columns, bool filtered,
                         const Formats& formats)
    : sheet_(workbook_add_worksheet(book, name)), formats_(formats) {
    std::vector<const char*> headers;
    for (lxw_col_t c = 0; c < columns.size(); ++c) {
        worksheet_set_column(sheet_, c, c, columns[c].width, nullptr);
        headers.push_back(columns[c].header);
    }
    // The autofilter covers only the header row's cells from the first column to the last.
    writeHeaderRow(sheet_, headers, formats.header);
    if (filtered) worksheet_autofilter(sheet_, 0, 0, 0, columns.size() - 1);
}

// row_ and col_ are zero-based. For example, row 2 and column 1 give the cell name "B3". Sixteen
// bytes is enough for the longest Excel cell name, which has ten characters.
void SheetWriter::check(lxw_error result) {
    if (result == LXW_NO_ERROR) return;
    char cell[16];
    lxw_rowcol_to_cell(cell, row_, col_);
    throw Error(std::string("Could not write cell ") + cell + " of the workbook: " + lxw_strerror(result));
}

void SheetWriter::endRow() {
    ++row_;
    col_ = 0;
}

// An empty value leaves the cell blank but still moves to the next column, so the cells after it
// stay aligned. Values that start with '=', '+', '-' or '@' get the "@" text format.
void SheetWriter::text(std::string_view value) {
    if (!value.empty()) {
        text_.assign(value);
        const bool formulaLike = std::string_view("=+-@").find(value.front()) != std::string_view::npos;
        check(worksheet_write_string(sheet_, row_, col_, text_.c_str(), formulaLike ? formats_.literal : nullptr));
    }
    ++col_;
}

// Values that isCalendarDate rejects, such as an empty due date, go through text instead. The
// fixed offsets rely on the accepted layout being "YYYY-MM-DD": "2024-03-07" gives year 2024,
// month 3 and day 7. The time fields stay zero.
void SheetWriter::date(std::string_view value) {
    if (!isCalendarDate(value)) return text(value);
    const auto digits = [&](std::size_t at, std::size_t count) {
        int n = 0;
        for (std::size_t i = at; i < at + count; ++i) n = n * 10 + (value[i] - '0');
        return n;
    };
    lxw_datetime when{};
    when.year = digits(0, 4);
    when.month = digits(5, 2);
    when.day = digits(8, 2);
    check(worksheet_write_datetime(sheet_, row_, col_, &when, formats_.date));
    ++col_;
}

// A currency with more than two decimals still uses the two-decimal format. The value is rounded
// by roundMoney before writing, so the cell stores the rounded number, not just shows it.
void SheetWriter::amount(double value, std::string_view currency) {
    const int decimals = std::clamp(currencyDecimals(currency), 0, 2);
    check(worksheet_write_number(sheet_, row_, col_, roundMoney(value, currency), formats_.amounts[decimals]));
    ++col_;
}

// Used for the tax rate, which is written unrounded in the general format.
void SheetWriter::number(double value) {
    check(worksheet_write_number(sheet_, row_, col_, value, nullptr));
    ++col_;
}

struct CurrencyTotals {
    double invoiced = 0, tax = 0, collected = 0, outstanding = 0;
};

// IQD, USD and EUR first, in the order the interface lists them; any other code after them.
struct CurrencyOrder {
    // For example, the codes GBP, EUR, AED and IQD sort as IQD, EUR, AED, GBP.
    static int rank(const std::string& code) {
        return code == "IQD" ? 0 : code == "USD" ? 1 : code == "EUR" ? 2 : 3;
    }
    bool operator()(const std::string& a, const std::string& b) const {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    }
};

// " AND column >= $2 AND column <= $3" for the ends the period has.
std::string periodCondition(const char* column, const WorkbookPeriod& period, Params& params) {
    // Each placeholder takes its number from the parameter count right after the push. With only a
    // `to` date, the condition is " AND column <= $2".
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
    // The dates are compared as strings, which orders "YYYY-MM-DD" texts by date. Both checks run
    // before any workbook work starts.
    if (period.from && period.to && *period.from > *period.to)
        throw Error("Invalid argument 'from': expected a date on or before 'to'");
    if (db.select("SELECT id FROM companies WHERE id = $1", {companyId}).empty()) throw Error("Company not found");

    WorkbookFile file("the accountant's workbook", true);
    lxw_workbook* book = file.book();
    // Setting the num format to "@" is Excel's text format.
    Formats formats{addHeaderFormat(book), workbook_add_format(book), workbook_add_format(book), {}};
    format_set_num_format(formats.date, "yyyy-mm-dd");
    format_set_num_format(formats.literal, "@");
    for (int decimals = 0; decimals <= 2; ++decimals) {
        formats.amounts[decimals] = workbook_add_format(book);
        format_set_num_format(formats.amounts[decimals], decimals == 0 ? "#,##0" : decimals == 1 ? "#,##0.0" : "#,##0.00");
    }
    // The invoice block and the payment block both add into this map, and the Totals sheet reads
    // it.
    std::map<std::string, CurrencyTotals, CurrencyOrder> totals;

    {
        SheetWriter out(book, "Invoices", invoiceColumns, true, formats);
        Params params{companyId};
        const std::string where = periodCondition("i.invoice_date", period, params);
        // The LEFT JOIN keeps invoices that have no matching customer row. Drafts are left out,
        // while cancelled invoices are listed. Ordering by id after the date gives invoices of the
        // same day a stable order.
        Cursor rows(db,
                    "SELECT i.invoice_number, i.invoice_date, i.due_date, c.name, c.name_ar, c.tax_number, i.currency, "
                    "i.subtotal, i.discount, i.tax_rate, i.tax, i.total, i.paid, i.balance, i.status, i.quotation_number "
                    "FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id "
                    "WHERE i.company_id = $1 AND i.status <> 'draft'" + where + " ORDER BY i.invoice_date, i.id",
                    params);
        while (rows.next()) {
            const std::string currency(rows.text(6));
            const std::string status(rows.text(14));
            const double tax = rows.real(10), total = rows.real(11), balance = rows.real(13);
            out.text(rows.text(0));
            out.date(rows.text(1));
            out.date(rows.text(2));
            out.text(rows.text(3));
            out.text(rows.text(4));
            out.text(rows.text(5));
            out.text(currency);
            out.amount(rows.real(7), currency);
            out.amount(rows.real(8), currency);
            out.number(rows.real(9));
            out.amount(tax, currency);
            out.amount(total, currency);
            out.amount(rows.real(12), currency);
            out.amount(balance, currency);
            // The status shown is the one effectiveStatus derives from the stored status, due
            // date, balance and today. It is not necessarily the stored status.
            out.text(captionOf(statusCaptions, effectiveStatus(status, rows.text(2), balance, today)));
            out.text(rows.text(15));
            out.endRow();
            // Cancelled invoices are listed but not summed. Only positive balances count as
            // outstanding, so an overpaid invoice with a balance of -5 adds 0 rather than reducing
            // the total.
            if (status != "cancelled") {
                CurrencyTotals& sums = totals[currency];
                sums.invoiced += total;
                sums.tax += tax;
                sums.outstanding += std::max(balance, 0.0);
            }
        }
    }

    {
        SheetWriter out(book, "Payments", paymentColumns, true, formats);
        Params params{companyId};
        const std::string where = periodCondition("p.payment_date", period, params);
        // The inner join drops payments with no invoice. The period filters on the payment date,
        // not the invoice date, so collected money can belong to invoices dated outside the
        // period.
        Cursor rows(db,
                    "SELECT p.payment_date, i.invoice_number, c.name, i.currency, p.amount, p.method, p.reference "
                    "FROM payments p JOIN invoices i ON i.id = p.invoice_id LEFT JOIN customers c ON c.id = i.customer_id "
                    "WHERE i.company_id = $1 AND i.status <> 'cancelled'" + where + " ORDER BY p.payment_date, p.id",
                    params);
        while (rows.next()) {
            const std::string currency(rows.text(3));
            const double amount = rows.real(4);
            out.date(rows.text(0));
            out.text(rows.text(1));
            out.text(rows.text(2));
            out.text(currency);
            out.amount(amount, currency);
            out.text(captionOf(methodCaptions, rows.text(5)));
            out.text(rows.text(6));
            out.endRow();
            // A currency that has only payments in the period still gets a Totals row, with zero
            // invoiced.
            totals[currency].collected += amount;
        }
    }

    {
        SheetWriter out(book, "Totals", totalColumns, false, formats);
        for (const auto& [currency, sums] : totals) {
            out.text(currency);
            out.amount(sums.invoiced, currency);
            out.amount(sums.tax, currency);
            out.amount(sums.collected, currency);
            out.amount(sums.outstanding, currency);
            out.endRow();
        }
    }
    // The sheets must all be complete before finish produces the file's bytes.
    return file.finish();
}

}  // namespace tallyvane
