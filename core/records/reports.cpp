/*
 * Builds report and dashboard figures from summary tables (invoice_figures, invoice_dues,
 * payment_figures, customer_figures, invoice_due_days) instead of scanning every invoice. The
 * invoices table is read directly only to break ties, to order currencies and to list the recent
 * invoices. Invoice amounts arrive as integer thousandths and amountOf converts them only at
 * output; payment amounts are real numbers throughout. reportYears supplies the selectable years,
 * computeReportFigures one year in one currency, and dashboardFigures every currency at once.
 */
#include "records/reports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

#include "error.h"
#include "records/invoices.h"
#include "records/money.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// Drafts and cancelled invoices still appear in the status counts, but not in the invoiced totals,
// the month figures, the count or the outstanding amount.
bool counted(std::string_view status) { return status != "draft" && status != "cancelled"; }

// 1..12 from the characters 6-7 of a YYYY-MM-DD text, 0 when they are not a month.
int monthOf(std::string_view date) {
    // Example: '0' and '7' at positions 5 and 6 give 7; '1' and '3' give 13, which is out of
    // range, so 0.
    if (date.size() < 7 || date[5] < '0' || date[5] > '9' || date[6] < '0' || date[6] > '9') return 0;
    const int m = (date[5] - '0') * 10 + (date[6] - '0');
    return m >= 1 && m <= 12 ? m : 0;
}

// The first four characters as a year, or -1 when they are not four digits.
int yearOf(const std::string& date) {
    if (date.size() < 4) return -1;
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        if (date[i] < '0' || date[i] > '9') return -1;
        y = y * 10 + (date[i] - '0');
    }
    return y;
}

// Kept invoice amounts are whole thousandths.
double amountOf(std::int64_t thousandths) { return static_cast<double>(thousandths) / 1000.0; }

std::string yearText(int year) {
    char text[8];
    // Zero-padded, so year 800 gives "0800" and matches the first four characters of a stored
    // date. The caller keeps the year within 0 to 9999, which fits the buffer.
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

// Where a list newest first (by date as text, then by id) meets its first row
// of a group: compared greater for a row met earlier.
struct FirstMet {
    std::string date;
    std::int64_t id = 0;
    // An empty date compares below every non-empty one, so a group with no invoice found sorts
    // after the others.
    bool operator>(const FirstMet& o) const { return date != o.date ? date > o.date : id > o.id; }
};

}  // namespace

std::vector<int> reportYears(Database& db, std::int64_t companyId, const std::string& today) {
    std::vector<int> years;
    // The current year is listed even when the company has no invoices.
    if (const int current = yearOf(today); current >= 0) years.push_back(current);
    // One index seek per distinct year rather than a scan of every invoice:
    // every date with prefix P sorts at or above P, so the greatest date
    // below P starts the next lower prefix.
    std::string below;
    for (;;) {
        const Rows rows =
            below.empty()
                ? db.select("SELECT MAX(invoice_date) AS d FROM invoices WHERE company_id = $1", {companyId})
                : db.select("SELECT MAX(invoice_date) AS d FROM invoices WHERE company_id = $1 AND invoice_date < $2",
                            {companyId, below});
        // MAX over no rows yields one null row, which ends the walk.
        if (rows.empty() || rows.front()["d"].isNull()) break;
        const std::string date = rows.front()["d"].toText();
        // The next query looks below this four-character prefix, so each pass moves to an earlier
        // prefix.
        below = date.substr(0, 4);
        // A prefix that is not four digits is still stepped past, but it is not listed.
        if (const int y = yearOf(date); y >= 0) years.push_back(y);
        // An empty date gives an empty prefix; without this break the next pass would restart from
        // the greatest date and never end.
        if (below.empty()) break;
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    // Sorted and deduplicated, because the current year usually matches a year that has invoices.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

Json computeReportFigures(Database& db, std::int64_t companyId, int year, const std::string& currency,
                          const std::string& today) {
    if (year < 0 || year > 9999) throw Error("Invalid argument 'year': expected a year between 0 and 9999");
    const std::string y = yearText(year);
    // Months that begin with the year: the range lets the key find them, the
    // substr keeps the test an exact prefix comparison.
    const std::string from = y, to = y + "\xFF";

    struct Month {
        std::int64_t invoiced = 0, count = 0;
        double collected = 0;  // payments are kept as typed, not in thousandths
    };
    std::array<Month, 12> months{};
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> statuses;  // count, total
    std::int64_t outstanding = 0, count = 0;
    Cursor kept(db,
                "SELECT month, status, count, total, outstanding FROM invoice_figures "
                "WHERE company_id = $1 AND currency = $4 AND month >= $2 AND month < $3 AND substr(month, 1, 4) = $2",
                {companyId, from, to, currency});
    while (kept.next()) {
        const std::string status(kept.text(1));
        // Every status is counted here, drafts and cancelled included, before the counted filter
        // below.
        auto& s = statuses[status];
        s.first += kept.integer(2);
        s.second += kept.integer(3);
        if (!counted(status)) continue;
        // A row whose month text does not parse still adds to the count and the outstanding
        // amount, but to no month.
        if (const int m = monthOf(kept.text(0))) {
            months[m - 1].invoiced += kept.integer(3);
            months[m - 1].count += kept.integer(2);
        }
        count += kept.integer(2);
        outstanding += kept.integer(4);
    }
    // Open invoices with a balance that fell due before today show as overdue.
    Cursor dues(db,
                "SELECT status, SUM(count), SUM(total) FROM invoice_dues "
                "WHERE company_id = $1 AND currency = $2 AND year = $3 AND due_date < $4 GROUP BY status",
                {companyId, currency, y, today});
    while (dues.next()) {
        auto& open = statuses[std::string(dues.text(0))];
        auto& overdue = statuses["overdue"];
        // Moves due rows from their own status to "overdue". Example: 5 sent, 2 of them due before
        // today, gives 3 sent and 2 overdue.
        open.first -= dues.integer(1);
        open.second -= dues.integer(2);
        overdue.first += dues.integer(1);
        overdue.second += dues.integer(2);
    }
    Cursor payments(db,
                    "SELECT month, amount FROM payment_figures "
                    "WHERE company_id = $1 AND currency = $4 AND month >= $2 AND month < $3 AND substr(month, 1, 4) = $2",
                    {companyId, from, to, currency});
    // Payments are not filtered by invoice status here; a month text that does not parse is
    // skipped.
    while (payments.next())
        if (const int m = monthOf(payments.text(0))) months[m - 1].collected += payments.real(1);

    // The ten highest totals, and any beyond them equal to the tenth: equal
    // totals keep the order in which the newest-first list meets their
    // customers, so the one with the newer counted invoice comes first.
    struct Customer {
        std::int64_t id, total, balance, count;
        FirstMet first;
        std::string name, nameArabic;
    };
    std::vector<Customer> customers;
    const std::string topSql =
        "SELECT customer_id, total, outstanding, count FROM customer_figures "
        "WHERE company_id = $1 AND currency = $2 AND year = $3";
    for (const auto& row : db.select(topSql + " ORDER BY total DESC LIMIT 10", {companyId, currency, y}))
        customers.push_back({row["customer_id"].toInt(), row["total"].toInt(), row["outstanding"].toInt(),
                             row["count"].toInt(), {}, {}, {}});
    // Only a full ten can leave more customers with the tenth's total. Those already taken are
    // excluded through a JSON array of ids that json_each expands.
    if (customers.size() == 10)
        for (const auto& row : db.select(topSql + " AND total = $4 AND customer_id NOT IN (SELECT value FROM json_each($5))",
                                         {companyId, currency, y, customers.back().total, [&] {
                                              Json ids = Json::array();
                                              for (const auto& c : customers) ids.push_back(c.id);
                                              return ids.dump();
                                          }()}))
            customers.push_back({row["customer_id"].toInt(), row["total"].toInt(), row["outstanding"].toInt(),
                                 row["count"].toInt(), {}, {}, {}});
    for (std::size_t i = 0; i < customers.size(); ++i) {
        // Only customers that share a total with a neighbour need their newest invoice looked up;
        // the rest keep an empty FirstMet.
        const bool tied = (i > 0 && customers[i - 1].total == customers[i].total) ||
                          (i + 1 < customers.size() && customers[i + 1].total == customers[i].total);
        if (!tied) continue;
        const Rows newest = db.select(
            "SELECT invoice_date, id FROM invoices WHERE customer_id = $1 AND company_id = $2 AND currency = $3 "
            "AND status NOT IN ('draft', 'cancelled') AND substr(invoice_date, 1, 4) = $4 "
            "ORDER BY invoice_date DESC, id DESC LIMIT 1",
            {customers[i].id, companyId, currency, y});
        if (!newest.empty()) customers[i].first = {newest.front()["invoice_date"].toText(), newest.front()["id"].toInt()};
    }
    // Example: twelve customers, the last three with equal totals, are ordered by newest invoice
    // and then cut back to ten.
    std::stable_sort(customers.begin(), customers.end(), [](const Customer& a, const Customer& b) {
        return a.total != b.total ? a.total > b.total : a.first > b.first;
    });
    if (customers.size() > 10) customers.resize(10);
    // Names as the list's customer join gives them: empty when the row is gone.
    for (auto& c : customers) {
        // A deleted customer keeps empty names but stays in the list.
        const Rows names = db.select("SELECT name, name_ar FROM customers WHERE id = $1", {c.id});
        if (names.empty()) continue;
        c.name = names.front()["name"].toText();
        c.nameArabic = names.front()["name_ar"].toText();
    }

    Json figures;
    Json monthList = Json::array();
    std::int64_t invoiced = 0;
    double collected = 0;
    for (const auto& m : months) {
        monthList.push_back({{"invoiced", amountOf(m.invoiced)}, {"collected", m.collected}, {"count", m.count}});
        invoiced += m.invoiced;
        collected += m.collected;
    }
    figures["months"] = std::move(monthList);
    Json top = Json::array();
    for (const auto& c : customers)
        top.push_back({{"customerId", c.id},
                       {"name", c.name},
                       {"nameArabic", c.nameArabic},
                       {"total", amountOf(c.total)},
                       {"balance", amountOf(c.balance)},
                       {"count", c.count}});
    figures["topCustomers"] = std::move(top);
    Json byStatus = Json::object();
    // The statuses appear in this fixed order, and only those with a positive count. Any other
    // stored status, or one brought to 0 by the overdue move, is left out.
    for (const char* status : {"draft", "sent", "partial", "overdue", "paid", "cancelled"})
        if (const auto figure = statuses.find(status); figure != statuses.end() && figure->second.first > 0)
            byStatus[status] = {{"count", figure->second.first}, {"total", amountOf(figure->second.second)}};
    figures["statusCounts"] = std::move(byStatus);
    figures["totals"] = {{"invoiced", amountOf(invoiced)},
                         {"collected", collected},
                         {"outstanding", amountOf(outstanding)},
                         {"count", count}};
    return figures;
}

Json dashboardFigures(Database& db, std::int64_t companyId, const std::string& today) {
    struct Currency {
        std::string code, month;
        std::int64_t invoiced, collected, outstanding;
        FirstMet first;
    };
    std::vector<Currency> currencies;
    std::int64_t issued = 0;
    // One row per currency over counted statuses only; the greatest month narrows the invoice
    // search below.
    for (const auto& row : db.select("SELECT currency, MAX(month) AS month, SUM(count) AS count, SUM(total) AS total, "
                                     "SUM(paid) AS paid, SUM(outstanding) AS outstanding FROM invoice_figures "
                                     "WHERE company_id = $1 AND status NOT IN ('draft', 'cancelled') GROUP BY currency",
                                     {companyId})) {
        issued += row["count"].toInt();
        // collected is the summary's paid column, in thousandths like the other two amounts.
        currencies.push_back({row["currency"].toText(), row["month"].toText(), row["total"].toInt(),
                              row["paid"].toInt(), row["outstanding"].toInt(), {}});
    }
    // Currencies in the order the newest-first list meets them: the newest
    // counted invoice of each, looked for within its newest month only.
    for (auto& c : currencies) {
        const Rows newest = db.select(
            "SELECT invoice_date, id FROM invoices WHERE company_id = $1 AND status NOT IN ('draft', 'cancelled') "
            "AND currency = $2 AND invoice_date >= $3 ORDER BY invoice_date DESC, id DESC LIMIT 1",
            {companyId, c.code, c.month});
        if (!newest.empty()) c.first = {newest.front()["invoice_date"].toText(), newest.front()["id"].toInt()};
    }
    std::sort(currencies.begin(), currencies.end(), [](const Currency& a, const Currency& b) { return a.first > b.first; });
    // The member pointer picks which amount each currency contributes, so the three lists share
    // the currency order.
    const auto sums = [&](std::int64_t Currency::*amount) {
        Json list = Json::array();
        for (const auto& c : currencies) list.push_back({{"currency", c.code}, {"amount", amountOf(c.*amount)}});
        return list;
    };
    const std::int64_t overdue =
        db.select("SELECT IFNULL(SUM(count), 0) AS n FROM invoice_due_days WHERE company_id = $1 AND due_date < $2",
                  {companyId, today})
            .front()["n"]
            .toInt();
    Json recent = Json::array();
    // The eight newest invoices of any status, drafts and cancelled included, each with its
    // effective status added.
    for (const auto& row : db.select("SELECT i.*, c.name AS customer_name, c.name_ar AS customer_name_ar "
                                     "FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id "
                                     "WHERE i.company_id = $1 ORDER BY i.invoice_date DESC, i.id DESC LIMIT 8",
                                     {companyId})) {
        Json invoice = invoiceFromRow(row, true);
        invoice["effective"] =
            effectiveStatus(row["status"].toText(), row["due_date"].toText(), row["balance"].toDouble(), today);
        recent.push_back(std::move(invoice));
    }
    return {{"issued", issued},
            {"invoiced", sums(&Currency::invoiced)},
            {"collected", sums(&Currency::collected)},
            {"outstanding", sums(&Currency::outstanding)},
            {"overdue", overdue},
            {"recent", std::move(recent)}};
}

}  // namespace tallyvane
