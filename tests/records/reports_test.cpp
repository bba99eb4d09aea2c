/*
 * Checks the report figures: which years are offered and monthly invoiced and collected sums. It
 * also covers status counts keyed by the shown status, the top ten customers, and yearly totals
 * for one company and currency. Hand-built cases pin the counting rules, one checks exact decimal
 * sums, and a generated company is compared against figuresOverWholeLists, a reference built over
 * the full invoice and payment lists. The fixture fixes today at 2025-06-15, so overdue decisions
 * do not depend on the clock.
 */
#include "records/reports.h"

#include <algorithm>
#include <map>
#include <random>

#include "records/invoices.h"
#include "records/money.h"
#include "records/payments.h"
#include "records_fixture.h"
#include "support/json_near.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::line;

class ReportsTest : public test::RecordsTest {
protected:
    std::int64_t acme = addCustomer("Acme", "أكمي");
    const std::string today = "2025-06-15";

    // One 1 × total line with no discount or tax, so the invoice total equals the given amount.
    // The status is set after creation.
    std::int64_t invoice(const std::string& date, double total, const std::string& status = "sent",
                         std::int64_t customer = 0, const std::string& currency = "IQD", const std::string& due = "") {
        InvoiceDraft d = draftFor(customer ? customer : acme, currency, {line(1, total)});
        d.invoiceDate = date;
        d.dueDate = due;
        const std::int64_t id = createInvoice(db, d, 1);
        setInvoiceStatus(db, id, status);
        return id;
    }
    void pay(std::int64_t id, double amount, const std::string& date) { addPayment(db, {id, amount, date, "cash", "", ""}); }
    Json figures(int year, const std::string& currency = "IQD") {
        return computeReportFigures(db, 1, year, currency, today);
    }
};

// With no invoices only the year of today is offered. Invoice years of any status or currency
// count, future 2027 included, without repeats and newest first.
TEST_F(ReportsTest, YearChoicesAreTheCurrentYearAndEveryInvoiceYearNewestFirst) {
    EXPECT_EQ(reportYears(db, 1, today), (std::vector<int>{2025}));
    invoice("2019-12-31", 1, "draft");
    invoice("2023-01-01", 1, "cancelled", 0, "USD");
    invoice("2023-05-05", 1);
    invoice("2027-02-02", 1);
    const std::int64_t old = invoice("2021-07-07", 1);
    pay(old, 1, "2022-01-01");  // payment dates add no years
    EXPECT_EQ(reportYears(db, 1, today), (std::vector<int>{2027, 2025, 2023, 2021, 2019}));
    EXPECT_EQ(reportYears(db, 2, today), (std::vector<int>{2025}));
}

// The March 2024 invoice counts in 2024's months[2]; its January 2025 payment counts only in
// 2025's months[0]. 2024 shows outstanding 0 because the invoice's current balance is 0.
TEST_F(ReportsTest, InvoicedFollowsTheInvoiceDateAndCollectedThePaymentDate) {
    const std::int64_t march = invoice("2024-03-10", 1000);
    pay(march, 1000, "2025-01-05");
    const Json y2024 = figures(2024);
    EXPECT_EQ(y2024["months"][2], (Json{{"invoiced", 1000.0}, {"collected", 0.0}, {"count", 1}}));
    EXPECT_EQ(y2024["totals"], (Json{{"invoiced", 1000.0}, {"collected", 0.0}, {"outstanding", 0.0}, {"count", 1}}));
    const Json y2025 = figures(2025);
    EXPECT_EQ(y2025["months"][0]["collected"], 1000.0);
    EXPECT_EQ(y2025["totals"]["invoiced"], 0.0);
    EXPECT_EQ(y2025["totals"]["collected"], 1000.0);
    EXPECT_EQ(y2025["months"].size(), 12u);
}

// Trace: the draft (100) and the cancelled invoice (200) count only in statusCounts, and the
// cancelled invoice's payment of 50 is not collected. USD stays out of the IQD figures. Invoiced
// is 400 + 500 + 600 = 1500, and outstanding is 0 (balance -50 clamps) + 500 + 600 = 1100.
TEST_F(ReportsTest, DraftsCancelledAndOtherCurrenciesCountOnlyWhereTheRulesSay) {
    invoice("2025-02-01", 100, "draft");
    const std::int64_t cancelled = invoice("2025-02-02", 200, "sent");
    pay(cancelled, 50, "2025-02-03");
    setInvoiceStatus(db, cancelled, "cancelled");
    const std::int64_t usd = invoice("2025-02-04", 300, "sent", 0, "USD");
    pay(usd, 300, "2025-02-05");
    const std::int64_t overpaid = invoice("2025-02-06", 400);
    pay(overpaid, 450, "2025-02-07");
    invoice("2025-02-08", 500, "sent", 0, "IQD", "2025-06-14");  // overdue by today
    invoice("2025-02-09", 600, "sent", 0, "IQD", "2025-06-15");  // due today: not yet

    const Json f = figures(2025);
    EXPECT_EQ(f["totals"], (Json{{"invoiced", 1500.0}, {"collected", 450.0}, {"outstanding", 1100.0}, {"count", 3}}))
        << "only the overpaid, overdue and due-today IQD invoices count; the overpayment adds 0 outstanding";
    EXPECT_EQ(f["months"][1]["count"], 3);
    // A mapping: the screen shows its statuses in an order of its own.
    EXPECT_EQ(nlohmann::json(f["statusCounts"]), (nlohmann::json{{"sent", {{"count", 1}, {"total", 600.0}}},
                                       {"overdue", {{"count", 1}, {"total", 500.0}}},
                                       {"paid", {{"count", 1}, {"total", 400.0}}},
                                       {"cancelled", {{"count", 1}, {"total", 200.0}}},
                                       {"draft", {{"count", 1}, {"total", 100.0}}}}));
    ASSERT_EQ(f["topCustomers"].size(), 1u);
    EXPECT_EQ(f["topCustomers"][0],
              (Json{{"customerId", acme}, {"name", "Acme"}, {"nameArabic", "أكمي"}, {"total", 1500.0},
                    {"balance", 1100.0}, {"count", 3}}));
    // The USD invoice's full payment of 300 shows as collected in the USD figures; EUR has no
    // invoices, so its status map is empty.
    EXPECT_EQ(figures(2025, "USD")["totals"]["collected"], 300.0);
    EXPECT_EQ(figures(2025, "EUR")["statusCounts"], Json::object());
}

// C0 and C1 total 50 and the rest total 100 + i, so C10 (110) leads and C2 (102) is ninth. The
// tenth place goes to C1, whose invoice is dated 01-02, over C0's 01-01.
TEST_F(ReportsTest, TopCustomersAreTheTenHighestAndTiesGoToTheMostRecentInvoice) {
    for (int i = 0; i < 11; ++i) {
        const std::int64_t c = addCustomer("C" + std::to_string(i));
        // Days 1–9 get a leading zero, giving 01 to 11.
        invoice("2025-01-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), i < 2 ? 50 : 100 + i, "sent", c);
    }
    const Json top = figures(2025)["topCustomers"];
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0]["name"], "C10");
    EXPECT_EQ(top[8]["name"], "C2");
    EXPECT_EQ(top[9]["name"], "C1") << "C0 and C1 tie at 50; C1's invoice is the more recent";
}

// Acme's 2024-12-31 invoice falls outside the year, so both customers total 100 in 2025. The tie
// goes to the newer invoice, not to the customer written first.
TEST_F(ReportsTest, ListOrderIsByDateBeforeTheOrderOfWriting) {
    const std::int64_t late = addCustomer("Written late");
    invoice("2025-01-01", 100, "sent");
    invoice("2024-12-31", 100, "sent");
    invoice("2025-03-01", 100, "sent", late);  // the same total as Acme's, on a newer invoice
    const Json top = figures(2025)["topCustomers"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["name"], "Written late");
}

TEST_F(ReportsTest, SumsAreExactNotDoubleAdditions) {
    const std::int64_t c = addCustomer("Sums");
    invoice("2025-05-01", 0.1, "sent", c, "USD");
    invoice("2025-05-02", 0.2, "sent", c, "USD");
    // months[4] is May; 0.1 + 0.2 added as doubles would miss 0.3.
    EXPECT_EQ(figures(2025, "USD")["months"][4]["invoiced"].get<double>(), 0.3) << "not 0.30000000000000004";
}


// The figures as the reports screen once computed them, over the company's
// whole invoice and payment lists in list order; the core must give these
// from its own queries, its sums exact where these add doubles.
Json figuresOverWholeLists(const Json& invoices, const Json& payments, int year, const std::string& currency,
                           const std::string& today) {
    // A row is in the period when its currency matches and its date text starts with the year; the
    // month is characters 5–6 minus 1.
    const std::string y = std::to_string(year);
    const auto inPeriod = [&](const Json& row, const char* date) {
        return row["currency"] == currency && row[date].get<std::string>().rfind(y, 0) == 0;
    };
    const auto month = [](const Json& row, const char* date) { return std::stoi(row[date].get<std::string>().substr(5, 2)) - 1; };
    Json months = Json::array();
    for (int i = 0; i < 12; ++i) months.push_back({{"invoiced", 0.0}, {"collected", 0.0}, {"count", 0}});
    struct Group { Json first; double total = 0, balance = 0; int count = 0; };
    std::vector<Group> groups;
    std::map<std::int64_t, std::size_t> groupOf;
    double outstanding = 0;
    int counted = 0;
    Json statusCounts = Json::object();
    for (const Json& invoice : invoices) {
        if (!inPeriod(invoice, "invoiceDate")) continue;
        const std::string stored = invoice["status"];
        const double total = invoice["total"], balance = invoice["balance"];
        // A null due date is passed as empty text, which never makes an invoice overdue.
        const std::string shown = effectiveStatus(stored, invoice["dueDate"].is_null() ? "" : invoice["dueDate"].get<std::string>(), balance, today);
        Json& status = statusCounts[shown];
        if (status.is_null()) status = {{"count", 0}, {"total", 0.0}};
        status["count"] = status["count"].get<int>() + 1;
        status["total"] = status["total"].get<double>() + total;
        // Every in-period invoice has been counted in statusCounts above; only non-draft,
        // non-cancelled ones go further.
        if (stored == "draft" || stored == "cancelled") continue;
        Json& m = months[month(invoice, "invoiceDate")];
        m["invoiced"] = m["invoiced"].get<double>() + total;
        m["count"] = m["count"].get<int>() + 1;
        // Negative balances from overpayment add 0, as in the hand-built case.
        outstanding += std::max(0.0, balance);
        ++counted;
        const std::int64_t customer = invoice["customerId"];
        // The map gives a customer's existing group, or a new one that keeps the customer's first
        // row for its names.
        auto [at, added] = groupOf.emplace(customer, groups.size());
        if (added) groups.push_back({invoice});
        Group& g = groups[at->second];
        g.total += total;
        g.balance += std::max(0.0, balance);
        ++g.count;
    }
    for (const Json& payment : payments) {
        if (!inPeriod(payment, "paymentDate")) continue;
        Json& m = months[month(payment, "paymentDate")];
        m["collected"] = m["collected"].get<double>() + payment["amount"].get<double>();
    }
    // A stable sort by total, so tied customers keep the order in which they first appear in the
    // invoice list.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.total > b.total; });
    Json top = Json::array();
    for (std::size_t i = 0; i < groups.size() && i < 10; ++i)
        top.push_back({{"customerId", groups[i].first["customerId"]}, {"name", groups[i].first["customerName"]},
                       {"nameArabic", groups[i].first["customerNameArabic"]}, {"total", groups[i].total},
                       {"balance", groups[i].balance}, {"count", groups[i].count}});
    // The totals are summed from the months.
    double invoiced = 0, collected = 0;
    for (const Json& m : months) {
        invoiced += m["invoiced"].get<double>();
        collected += m["collected"].get<double>();
    }
    return {{"months", months}, {"topCustomers", top}, {"statusCounts", statusCounts},
            {"totals", {{"invoiced", invoiced}, {"collected", collected}, {"outstanding", outstanding}, {"count", counted}}}};
}

TEST_F(ReportsTest, FiguresEqualTheComputationOverTheWholeListsOnAGeneratedCompany) {
    // A fixed seed makes the generated company the same on every run.
    std::mt19937 random(20261214);
    // Picks a whole number from 0 to n − 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::int64_t> customers{acme};
    for (int i = 0; i < 14; ++i) customers.push_back(addCustomer("Customer " + std::to_string(i), "عميل " + std::to_string(i)));
    const char* currencies[] = {"IQD", "USD", "EUR"};
    const auto date = [&](int year) {
        char text[11];
        // Days stop at 28, so every month gives a valid date.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, 1 + pick(12), 1 + pick(28));
        return std::string(text);
    };
    for (int i = 0; i < 400; ++i) {
        const int year = 2022 + pick(4);
        const std::string currency = currencies[pick(3)];
        InvoiceDraft d = draftFor(customers[pick(static_cast<int>(customers.size()))], currency,
                                  {line(1 + pick(3), (1 + pick(50000)) / 100.0), line(1, (1 + pick(9000)) / 7.0)});
        d.invoiceDate = date(year);
        d.dueDate = pick(3) ? date(year + pick(2)) : "";
        d.discount = pick(4) ? 0 : pick(20);
        d.taxRate = pick(3) ? 0 : 5;
        const std::int64_t id = createInvoice(db, d, 1);
        // fate 0 stays a draft and 1–2 are sent unpaid. 3 pays a third and is then cancelled, and
        // 4–6 pay 37%. 7–8 pay in full, with 8 also adding 0.01, and 9 pays 110%.
        const int fate = pick(10);
        if (fate == 0) continue;  // a draft
        setInvoiceStatus(db, id, "sent");
        const double total = getInvoice(db, id)["total"];
        // Payments land in the invoice's year or the next, partial, whole or too much.
        if (fate >= 4) pay(id, total * (fate == 9 ? 1.1 : fate >= 7 ? 1.0 : 0.37), date(year + pick(2)));
        if (fate == 8) pay(id, 0.01, date(year));
        if (fate == 3) {
            pay(id, total / 3, date(year));
            setInvoiceStatus(db, id, "cancelled");
        }
    }
    const Json invoices = listInvoices(db, 1), payments = listReportPayments(db, 1);
    // Years 2021 to 2027 include years with no invoices. The two dates for today change which
    // invoices are overdue.
    for (const std::string& today : {std::string("2024-06-30"), std::string("2026-12-14")})
        for (int year = 2021; year <= 2027; ++year)
            for (const char* currency : currencies)
                EXPECT_TRUE(figuresNear(computeReportFigures(db, 1, year, currency, today),
                                        figuresOverWholeLists(invoices, payments, year, currency, today)))
                    << year << ' ' << currency << " on " << today;
}

}  // namespace
}  // namespace tallyvane
