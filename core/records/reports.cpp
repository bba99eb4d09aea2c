#include "records/reports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "error.h"
#include "records/invoices.h"
#include "records/money.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

bool counted(const std::string& status) { return status != "draft" && status != "cancelled"; }

// 1..12 from the characters 6-7 of a YYYY-MM-DD text, 0 when they are not a month.
int monthOf(const std::string& date) {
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

// Per-currency sums in first-occurrence order.
class CurrencySums {
public:
    void add(const std::string& currency, double amount) {
        for (auto& [code, sum] : sums_)
            if (code == currency) {
                sum += amount;
                return;
            }
        sums_.emplace_back(currency, amount);
    }
    Json json() const {
        Json list = Json::array();
        for (const auto& [code, sum] : sums_) list.push_back({{"currency", code}, {"amount", sum}});
        return list;
    }

private:
    std::vector<std::pair<std::string, double>> sums_;
};

}  // namespace

std::vector<int> reportYears(Database& db, std::int64_t companyId, const std::string& today) {
    std::vector<int> years;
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
        if (rows.empty() || rows.front()["d"].isNull()) break;
        const std::string date = rows.front()["d"].toText();
        below = date.substr(0, 4);
        if (const int y = yearOf(date); y >= 0) years.push_back(y);
        if (below.empty()) break;
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

Json computeReportFigures(Database& db, std::int64_t companyId, int year, const std::string& currency,
                          const std::string& today) {
    if (year < 0 || year > 9999) throw Error("Invalid argument 'year': expected a year between 0 and 9999");
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04d", year);
    // Dates that begin with the year: the range lets the index find them,
    // the substr keeps the test an exact prefix comparison.
    const std::string from = prefix, to = std::string(prefix) + "\xFF";

    struct Month {
        double invoiced = 0, collected = 0;
        std::int64_t count = 0;
    };
    std::array<Month, 12> months{};
    struct Customer {
        std::int64_t id;
        std::string name, nameArabic;
        double total = 0, balance = 0;
        std::int64_t count = 0;
    };
    std::vector<Customer> customers;
    std::map<std::int64_t, std::size_t> customerIndex;
    struct StatusFigures {
        std::string status;
        std::int64_t count = 0;
        double total = 0;
    };
    std::vector<StatusFigures> statuses;
    double outstanding = 0;
    std::int64_t count = 0;

    const Rows invoices = db.select(
        "SELECT i.invoice_date, i.due_date, i.status, i.total, i.balance, i.customer_id, "
        "c.name AS customer_name, c.name_ar AS customer_name_ar "
        "FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id "
        "WHERE i.company_id = $1 AND i.invoice_date >= $2 AND i.invoice_date < $3 "
        "AND substr(i.invoice_date, 1, 4) = $2 AND i.currency = $4 "
        "ORDER BY i.invoice_date DESC, i.id DESC",
        {companyId, from, to, currency});
    for (const auto& r : invoices) {
        const std::string status = r["status"].toText();
        const double total = r["total"].toDouble();
        const double balance = r["balance"].toDouble();
        const std::string effective = effectiveStatus(status, r["due_date"].toText(), balance, today);
        auto s = std::find_if(statuses.begin(), statuses.end(), [&](const auto& f) { return f.status == effective; });
        if (s == statuses.end()) s = statuses.insert(statuses.end(), {effective});
        s->count += 1;
        s->total += total;
        if (!counted(status)) continue;
        const std::string date = r["invoice_date"].toText();
        if (const int m = monthOf(date)) {
            months[m - 1].invoiced += total;
            months[m - 1].count += 1;
        }
        const std::int64_t customerId = r["customer_id"].toInt();
        auto [it, inserted] = customerIndex.try_emplace(customerId, customers.size());
        if (inserted)
            customers.push_back({customerId, r["customer_name"].toText(), r["customer_name_ar"].toText()});
        Customer& c = customers[it->second];
        c.total += total;
        c.balance += std::max(balance, 0.0);
        c.count += 1;
        outstanding += std::max(balance, 0.0);
        count += 1;
    }

    for (const auto& r : db.select("SELECT p.amount, p.payment_date FROM payments p "
                                   "JOIN invoices i ON i.id = p.invoice_id "
                                   "WHERE i.company_id = $1 AND i.status <> 'cancelled' AND i.currency = $4 "
                                   "AND p.payment_date >= $2 AND p.payment_date < $3 "
                                   "AND substr(p.payment_date, 1, 4) = $2 ORDER BY p.id",
                                   {companyId, from, to, currency}))
        if (const int m = monthOf(r["payment_date"].toText())) months[m - 1].collected += r["amount"].toDouble();

    // Equal totals keep the order in which their customers were first met.
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Customer& a, const Customer& b) { return a.total > b.total; });
    if (customers.size() > 10) customers.resize(10);

    Json figures;
    Json monthList = Json::array();
    double invoiced = 0, collected = 0;
    for (const auto& m : months) {
        monthList.push_back({{"invoiced", m.invoiced}, {"collected", m.collected}, {"count", m.count}});
        invoiced += m.invoiced;
        collected += m.collected;
    }
    figures["months"] = std::move(monthList);
    Json top = Json::array();
    for (const auto& c : customers)
        top.push_back({{"customerId", c.id},
                       {"name", c.name},
                       {"nameArabic", c.nameArabic},
                       {"total", c.total},
                       {"balance", c.balance},
                       {"count", c.count}});
    figures["topCustomers"] = std::move(top);
    Json byStatus = Json::object();
    for (const auto& s : statuses) byStatus[s.status] = {{"count", s.count}, {"total", s.total}};
    figures["statusCounts"] = std::move(byStatus);
    figures["totals"] = {{"invoiced", invoiced}, {"collected", collected}, {"outstanding", outstanding}, {"count", count}};
    return figures;
}

Json dashboardFigures(Database& db, std::int64_t companyId, const std::string& today) {
    CurrencySums invoiced, collected, outstanding;
    std::int64_t issued = 0, overdue = 0;
    for (const auto& r : db.select("SELECT currency, total, paid, balance, status, due_date FROM invoices "
                                   "WHERE company_id = $1 AND status NOT IN ('draft', 'cancelled') "
                                   "ORDER BY invoice_date DESC, id DESC",
                                   {companyId})) {
        const std::string currency = r["currency"].toText();
        const double balance = r["balance"].toDouble();
        issued += 1;
        invoiced.add(currency, r["total"].toDouble());
        collected.add(currency, r["paid"].toDouble());
        outstanding.add(currency, std::max(balance, 0.0));
        if (effectiveStatus(r["status"].toText(), r["due_date"].toText(), balance, today) == "overdue") overdue += 1;
    }
    Json recent = Json::array();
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
            {"invoiced", invoiced.json()},
            {"collected", collected.json()},
            {"outstanding", outstanding.json()},
            {"overdue", overdue},
            {"recent", std::move(recent)}};
}

}  // namespace tallyvane
