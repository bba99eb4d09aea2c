// The accountant's workbook as the programs an accountant opens it in read
// it: openpyxl (values, kinds, formats, styles) and LibreOffice (a headless
// conversion of every sheet to CSV), with its totals held against the
// reports screen's figures for the same year.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "api/bridge.h"
#include "records/money.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;
using test::quoted;
using test::run;

// The helper script runs under the system python3. In accountant mode it prints an object with
// problems and sheets. In csv mode it maps each CSV path it was given to that file's rows.
const std::string workbooks = std::string("/usr/bin/python3 ") + TALLYVANE_EXCHANGE_TESTS "/workbooks.py";

class AccountantWorkbookTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Bridge bridge{"browser", dir / "invoice.db"};
    // These hold the ids of the two customers, filled in by the constructor.
    std::int64_t acme = 0, tricky = 0;
    // The Arabic name is 40 repeats of a phrase plus a suffix, built once per fixture. The tests
    // check that it comes back unshortened.
    const std::string longArabic = [] {
        std::string name;
        for (int i = 0; i < 40; ++i) name += "شركة الأنظمة المتكاملة للتجارة ";
        return name + "المحدودة";
    }();

    // The customers are created before any test body runs, so every test starts with the same two
    // customers in company 1.
    AccountantWorkbookTest() {
        acme = result("createCustomer", {{"companyId", 1}, {"customer", customer("Acme Trading", longArabic, "TX-100")}});
        // The name begins with = and the tax number with +, which are texts a spreadsheet could
        // read as a formula or a number.
        tricky = result("createCustomer", {{"companyId", 1}, {"customer", customer("=HYPERLINK(\"http://x\",\"y\")", "", "+964")}});
    }
    static json customer(const std::string& name, const std::string& arabic, const std::string& tax) {
        return {{"name", name}, {"nameArabic", arabic}, {"email", ""}, {"phone", ""}, {"address", ""},
                {"addressArabic", ""}, {"taxNumber", tax}, {"notes", ""}};
    }
    // Sends the operation with its arguments, marks the test failed if the reply is not ok, and
    // returns the reply's result.
    json result(const std::string& op, const json& args) {
        const json answer = json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
        EXPECT_TRUE(answer["ok"]) << op << ": " << answer.dump();
        return answer["result"];
    }
    // Creates a one-line invoice (quantity 1 at price, no discount) for company 1. A separate
    // setInvoiceStatus call then gives it the requested status.
    std::int64_t invoice(std::int64_t customer, const std::string& date, const std::string& currency, double price,
                         const std::string& status, double taxRate = 0, const std::string& due = "") {
        const json draft = {{"invoiceDate", date}, {"dueDate", due}, {"customerId", customer}, {"currency", currency},
                            {"language", "en"}, {"taxRate", taxRate}, {"discount", 0},
                            {"items", json::array({{{"description", "Work"}, {"quantity", 1}, {"unitPrice", price}}})}};
        // createInvoice returns the new invoice's id, which is needed for the status change and
        // for payments.
        const std::int64_t id = result("createInvoice", {{"draft", draft}, {"companyId", 1}});
        result("setInvoiceStatus", {{"invoiceId", id}, {"status", status}});
        return id;
    }
    void pay(std::int64_t invoiceId, double amount, const std::string& date, const std::string& reference = "") {
        result("addPayment", {{"invoiceId", invoiceId}, {"amount", amount}, {"paymentDate", date}, {"method", "bankTransfer"},
                              {"reference", reference}});
    }
    // A year of a small shop: every status, two currencies, a payment
    // across the year's end and a cancelled invoice that had been paid.
    void fillYear() {
        // Invoice numbers follow creation order, as the trailing notes record. This 2024 invoice
        // is paid in 2025, so its payment belongs to the 2025 period while the invoice does not.
        pay(invoice(acme, "2024-12-20", "IQD", 50000, "sent"), 50000, "2025-01-05");  // INV-00001
        const auto usd = invoice(acme, "2025-02-01", "USD", 1000, "sent", 15);         // INV-00002
        // 400.255 is stored as the rounded 400.26, which both sheets show later.
        pay(usd, 400.255, "2025-02-10", "@ref");
        invoice(tricky, "2025-03-01", "IQD", 250000, "sent", 0, "2025-04-01");  // INV-00003, overdue
        const auto cancelled = invoice(acme, "2025-04-01", "IQD", 9000, "sent");  // INV-00004
        pay(cancelled, 9000, "2025-04-02");
        result("setInvoiceStatus", {{"invoiceId", cancelled}, {"status", "cancelled"}});
        invoice(acme, "2025-05-01", "USD", 77, "draft");                           // INV-00005
        // 250 is paid against an invoice of 200, an overpayment that the sheet shows as Paid.
        pay(invoice(acme, "2025-06-01", "USD", 200, "sent"), 250, "2025-06-02");  // INV-00006, overpaid
        invoice(acme, "2026-01-01", "USD", 5, "sent");                             // INV-00007
    }
    std::filesystem::path exportYear(int year) {
        const auto path = dir / ("accounts-" + std::to_string(year) + ".xlsx");
        // today is fixed, so statuses do not depend on the day the test runs. INV-00003, due on
        // 2025-04-01, is therefore overdue on 2025-06-15.
        result("exportInvoicesWorkbook", {{"companyId", 1}, {"from", std::to_string(year) + "-01-01"},
                                          {"to", std::to_string(year) + "-12-31"}, {"path", path}, {"today", "2025-06-15"}});
        return path;
    }
    json readBack(const std::filesystem::path& path) {
        const auto read = run(workbooks + " accountant " + quoted(path));
        EXPECT_EQ(read.status, 0) << read.output;
        return json::parse(read.output);
    }
    // The report figures of a year per currency, as the reports screen shows them.
    json reportTotals(int year, const std::string& currency) {
        return result("computeReportFigures", {{"companyId", 1}, {"year", year}, {"currency", currency}, {"today", "2025-06-15"}})["totals"];
    }
};

// Collects one member of a column's cells from every row after the header. The what argument picks
// v for the value, t for the kind or f for the number format, as the script reports them.
std::vector<json> column(const json& rows, std::size_t index, const char* what = "v") {
    std::vector<json> out;
    for (std::size_t r = 1; r < rows.size(); ++r) out.push_back(rows[r][index][what]);
    return out;
}

TEST_F(AccountantWorkbookTest, EveryIssuedInvoiceAndPaymentOfThePeriodIsThereAsTextNumbersAndDates) {
    fillYear();
    const json book = readBack(exportYear(2025));
    EXPECT_EQ(book["problems"], json::array());
    const json& invoices = book["sheets"]["Invoices"];
    const json& payments = book["sheets"]["Payments"];
    EXPECT_EQ(book["sheets"].size(), 3u);

    // Only invoices dated within 2025 that are not drafts appear. INV-00001 (2024), INV-00005
    // (draft) and INV-00007 (2026) are left out.
    EXPECT_EQ(column(invoices, 0), (std::vector<json>{"INV-00002", "INV-00003", "INV-00004", "INV-00006"}))
        << "the period's invoices by date; the draft and the other years' left out";
    EXPECT_EQ(column(invoices, 1), (std::vector<json>{"2025-02-01", "2025-03-01", "2025-04-01", "2025-06-01"}));
    // Every date cell has kind d, a real date rather than text.
    EXPECT_EQ(column(invoices, 1, "t"), (std::vector<json>(4, "d")));
    EXPECT_EQ(column(invoices, 14), (std::vector<json>{"Partially Paid / مدفوعة جزئياً", "Overdue / متأخرة",
                                                       "Cancelled / ملغاة", "Paid / مدفوعة"}));
    EXPECT_EQ(invoices[1][4]["v"], longArabic) << "Arabic text whole, however long";
    EXPECT_EQ(invoices[1][5]["v"], "TX-100");
    // USD with its cents: 1000 + 15 % tax, 400.26 paid (the invoice's rounded sum).
    EXPECT_EQ(invoices[1][11]["v"], 1150);
    // USD amounts carry two decimals in their number format.
    EXPECT_EQ(invoices[1][11]["f"], "#,##0.00");
    EXPECT_EQ(invoices[1][11]["t"], "n");
    EXPECT_EQ(invoices[1][12]["v"], 400.26);
    EXPECT_EQ(invoices[1][9]["v"], 15) << "the tax rate as entered";
    EXPECT_EQ(invoices[2][11]["f"], "#,##0") << "dinars without decimals";

    // A name and a tax number that look like formulas stay the texts they are.
    EXPECT_EQ(invoices[2][3]["v"], "=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(invoices[2][3]["t"], "s");
    EXPECT_EQ(invoices[2][3]["f"], "@") << "formatted as text, so that editing it keeps it text";
    EXPECT_EQ(invoices[2][5]["v"], "+964");

    EXPECT_EQ(column(payments, 1), (std::vector<json>{"INV-00001", "INV-00002", "INV-00006"}))
        << "by payment date, whatever the invoice's; none of the cancelled invoice";
    EXPECT_EQ(column(payments, 0, "t"), (std::vector<json>(3, "d")));
    // Payment amounts are numbers, with the rounded 400.26 and the overpaid 250 as recorded.
    EXPECT_EQ(column(payments, 4), (std::vector<json>{50000, 400.26, 250}));
    EXPECT_EQ(payments[2][6]["v"], "@ref");
    EXPECT_EQ(payments[1][5]["v"], "Bank Transfer / تحويل بنكي");
}

TEST_F(AccountantWorkbookTest, TheTotalsEqualTheReportsOfTheSameYearInOpenpyxlAndInLibreOffice) {
    fillYear();
    const auto path = exportYear(2025);
    const json totals = readBack(path)["sheets"]["Totals"];
    ASSERT_EQ(totals.size(), 3u) << totals.dump();
    EXPECT_EQ(totals[1][0]["v"], "IQD");
    EXPECT_EQ(totals[2][0]["v"], "USD");

    const auto converted = dir / "csv";
    // -env:UserInstallation points LibreOffice at a fresh profile inside the temporary directory,
    // so the conversion does not use the profile of the user running the tests.
    const auto conversion = run("soffice --headless --norestore -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1'"
                                " --outdir " + quoted(converted) + " " + quoted(path));
    // One CSV per sheet is expected, named after the workbook and the sheet. If it is missing, the
    // test fails and shows the conversion's output.
    const auto csvTotals = converted / "accounts-2025-Totals.csv";
    ASSERT_TRUE(std::filesystem::exists(csvTotals)) << conversion.output;
    const auto read = run(workbooks + " csv " + quoted(csvTotals) + " " + quoted(converted / "accounts-2025-Invoices.csv"));
    ASSERT_EQ(read.status, 0) << read.output;
    const json csv = json::parse(read.output);
    const json& csvRows = csv[csvTotals.string()];
    ASSERT_EQ(csvRows.size(), 3u) << csvRows.dump();

    // Rows 1 and 2 are IQD and USD. Row 0 is the header.
    for (std::size_t row = 1; row <= 2; ++row) {
        const std::string currency = totals[row][0]["v"];
        // The figures as the reports screen shows them: its sums rounded to the currency's decimals.
        json report = reportTotals(2025, currency);
        // Each figure is rounded to the currency's decimals by the same roundMoney the amounts go
        // through, so the workbook must match what the screen shows.
        for (const char* figure : {"invoiced", "collected", "outstanding"})
            report[figure] = roundMoney(report[figure].get<double>(), currency);
        const int decimals = currency == "IQD" ? 0 : 2;
        // Formats an amount as LibreOffice's CSV shows it, with thousands commas placed by digit
        // count before the point. For example, 250000 in IQD gives 250000 and then 250,000, and
        // 1150 in USD gives 1150.00 and then 1,150.00.
        const auto shown = [&](double amount) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals, amount);
            std::string digits = text, grouped;
            const std::size_t point = digits.find('.') == std::string::npos ? digits.size() : digits.find('.');
            for (std::size_t i = 0; i < digits.size(); ++i) {
                if (i > 0 && i < point && (point - i) % 3 == 0) grouped += ',';
                grouped += digits[i];
            }
            return grouped;
        };
        SCOPED_TRACE(currency);
        EXPECT_DOUBLE_EQ(totals[row][1]["v"].get<double>(), report["invoiced"].get<double>());
        EXPECT_DOUBLE_EQ(totals[row][3]["v"].get<double>(), report["collected"].get<double>());
        EXPECT_DOUBLE_EQ(totals[row][4]["v"].get<double>(), report["outstanding"].get<double>());
        // The CSV holds display strings, so the tax column is formatted from the workbook's own
        // value, since the reports figures supply no tax.
        EXPECT_EQ(csvRows[row], (json{currency, shown(report["invoiced"]), shown(totals[row][2]["v"]),
                                     shown(report["collected"]), shown(report["outstanding"])}));
    }
    // Only INV-00002 carries tax: 15 % of 1000 is 150.
    EXPECT_EQ(totals[2][2]["v"], 150) << "the tax of the counted USD invoices";

    // LibreOffice shows the amounts with their decimals and the texts as they are: the Arabic whole, the formula-like name as text.
    const json& csvInvoices = csv[(converted / "accounts-2025-Invoices.csv").string()];
    EXPECT_EQ(csvInvoices[1][4], longArabic);
    EXPECT_EQ(csvInvoices[2][3], "=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(csvInvoices[1][1], "2025-02-01");
}

TEST_F(AccountantWorkbookTest, AnEmptyPeriodHasHeadersOnlyAndBadRequestsAreRefused) {
    // No invoices were made in this test, and 2030 is empty in any case, so each sheet holds only
    // its header row.
    const json book = readBack(exportYear(2030));
    EXPECT_EQ(book["problems"], json::array());
    for (const char* sheet : {"Invoices", "Payments", "Totals"}) EXPECT_EQ(book["sheets"][sheet].size(), 1u) << sheet;

    const auto refused = [&](const json& args) {
        // Returns only the error member of the reply, so each check compares the exact refusal
        // message.
        return json::parse(bridge.handle(json{{"op", "exportInvoicesWorkbook"}, {"args", args}}.dump()))["error"];
    };
    EXPECT_EQ(refused({{"companyId", 99}}), "Company not found");
    EXPECT_EQ(refused({{"companyId", 1}, {"from", "2025-02-01"}, {"to", "2025-01-01"}}),
              "Invalid argument 'from': expected a date on or before 'to'");
    EXPECT_EQ(refused({{"companyId", 1}, {"from", "1/1/2025"}}), "Invalid argument 'from': expected a date YYYY-MM-DD");

    // Without a path, the workbook comes back as base64 (the browser's download).
    const std::string base64 = result("exportInvoicesWorkbook", {{"companyId", 1}})["base64"];
    // Only the opening of the encoded text is checked, not the workbook's content.
    EXPECT_TRUE(base64.starts_with("UEsDB"));
}

}  // namespace
}  // namespace tallyvane
