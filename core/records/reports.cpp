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

bool counted(std::string_view status) { return status != "draft" && status != "cancelled"; }

// 1..12 from the characters 6-7 of a YYYY-MM-DD text, 0 when they are not a month.
int monthOf(std::string_view date) {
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
    void add(std::string_view currency, double amount) {
        for (auto& [code, sum] : sums_)
            if (code == currency) {
                sum += amount;
                return;
            }
        sums_.emplace_back(std::string(currency), amount);
    }
    Json json() const {
        Json list = Json::array();
        for (const auto& [code, sum] : sums_) list.push_back({{"currency", code}, {"amount", sum}});
        return list;
    }

private:
    std::vector<std::pair<std::string, double>> sums_;
};

// Puts rows read in any order into list order: newest date first (text
// order), then the higher id first. Dates of the usual YYYY-MM-DD form sort as
// numbers and all dates share one buffer, which keeps ordering a whole
// company's invoices cheap.
class ListOrder {
public:
    explicit ListOrder(std::size_t expected) {
        keys_.reserve(expected);
        ids_.reserve(expected);
        offsets_.reserve(expected + 1);
        offsets_.push_back(0);
        dates_.reserve(expected * 10);
    }
    // Adds the next row; rows are numbered 0, 1, 2, ... in the order added.
    void add(std::string_view date, std::int64_t id) {
        std::int64_t key = 0;
        const bool isoDate = date.size() == 10 && date[4] == '-' && date[7] == '-';
        for (std::size_t i = 0; iso_ && i < date.size(); ++i) {
            if (i == 4 || i == 7) continue;
            if (!isoDate || date[i] < '0' || date[i] > '9') iso_ = false;
            else key = key * 10 + (date[i] - '0');
        }
        if (date.empty()) iso_ = false;
        keys_.push_back(key);
        ids_.push_back(id);
        dates_.append(date);
        offsets_.push_back(static_cast<std::uint32_t>(dates_.size()));
    }
    std::vector<std::uint32_t> order() const {
        std::vector<std::uint32_t> order(ids_.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        if (iso_) {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                return keys_[a] != keys_[b] ? keys_[a] > keys_[b] : ids_[a] > ids_[b];
            });
        } else {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                const int byDate = date(a).compare(date(b));
                return byDate != 0 ? byDate > 0 : ids_[a] > ids_[b];
            });
        }
        return order;
    }

private:
    std::string_view date(std::uint32_t row) const {
        return std::string_view(dates_).substr(offsets_[row], offsets_[row + 1] - offsets_[row]);
    }
    bool iso_ = true;
    std::vector<std::int64_t> keys_, ids_;
    std::vector<std::uint32_t> offsets_;
    std::string dates_;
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

    // The rows are read in whatever order the engine finds cheapest and put
    // in list order here: walking the date index costs twice a plain read.
    struct Invoice {
        std::string status, dueDate;
        double total, balance;
        std::int64_t customerId;
        int month;
    };
    std::vector<Invoice> rowsRead;
    ListOrder listOrder(1024);
    Cursor rows(db,
                "SELECT invoice_date, id, status, due_date, total, balance, customer_id FROM invoices "
                "WHERE company_id = $1 AND invoice_date >= $2 AND invoice_date < $3 "
                "AND substr(invoice_date, 1, 4) = $2 AND currency = $4",
                {companyId, from, to, currency});
    while (rows.next()) {
        listOrder.add(rows.text(0), rows.integer(1));
        rowsRead.push_back({std::string(rows.text(2)), std::string(rows.text(3)), rows.real(4), rows.real(5),
                            rows.integer(6), monthOf(rows.text(0))});
    }

    for (const std::uint32_t row : listOrder.order()) {
        const Invoice& inv = rowsRead[row];
        const std::string effective = effectiveStatus(inv.status, inv.dueDate, inv.balance, today);
        auto s = std::find_if(statuses.begin(), statuses.end(), [&](const auto& f) { return f.status == effective; });
        if (s == statuses.end()) s = statuses.insert(statuses.end(), {effective});
        s->count += 1;
        s->total += inv.total;
        if (!counted(inv.status)) continue;
        if (inv.month) {
            months[inv.month - 1].invoiced += inv.total;
            months[inv.month - 1].count += 1;
        }
        auto [it, inserted] = customerIndex.try_emplace(inv.customerId, customers.size());
        if (inserted) customers.push_back({inv.customerId, {}, {}});
        Customer& c = customers[it->second];
        c.total += inv.total;
        c.balance += std::max(inv.balance, 0.0);
        c.count += 1;
        outstanding += std::max(inv.balance, 0.0);
        count += 1;
    }

    // The year's payments first, by the date index, then their invoices: the
    // other way round walks every invoice the company ever wrote.
    Cursor payments(db,
                    "SELECT p.amount, p.payment_date FROM payments p CROSS JOIN invoices i ON i.id = p.invoice_id "
                    "WHERE i.company_id = $1 AND i.status <> 'cancelled' AND i.currency = $4 "
                    "AND p.payment_date >= $2 AND p.payment_date < $3 AND substr(p.payment_date, 1, 4) = $2 "
                    "ORDER BY p.id",
                    {companyId, from, to, currency});
    while (payments.next())
        if (const int m = monthOf(payments.text(1))) months[m - 1].collected += payments.real(0);

    // Equal totals keep the order in which their customers were first met.
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Customer& a, const Customer& b) { return a.total > b.total; });
    if (customers.size() > 10) customers.resize(10);
    // Names as the list's customer join gives them: empty when the row is gone.
    for (auto& c : customers) {
        const Rows names = db.select("SELECT name, name_ar FROM customers WHERE id = $1", {c.id});
        if (names.empty()) continue;
        c.name = names.front()["name"].toText();
        c.nameArabic = names.front()["name_ar"].toText();
    }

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
    // The company's figures index gives the counted rows in list order with
    // every column read here, so this walks the index alone.
    Cursor rows(db,
                "SELECT currency, status, due_date, total, paid, balance FROM invoices "
                "WHERE company_id = $1 AND status NOT IN ('draft', 'cancelled') "
                "ORDER BY invoice_date DESC, id DESC",
                {companyId});
    while (rows.next()) {
        const std::string_view currency = rows.text(0);
        const double balance = rows.real(5);
        if (effectiveStatus(rows.text(1), rows.text(2), balance, today) == "overdue") overdue += 1;
        issued += 1;
        invoiced.add(currency, rows.real(3));
        collected.add(currency, rows.real(4));
        outstanding.add(currency, std::max(balance, 0.0));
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
