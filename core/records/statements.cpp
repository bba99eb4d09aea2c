/*
 * Builds a customer's statement from one query of invoices and payments up to the period's end,
 * walked with a Cursor. Rows dated before `from` are folded into the opening balance and the rest
 * become entries with a running balance. The currency is the one asked for, else the customer's
 * most used counted currency, else the company's default. Paging only chooses which entries are
 * turned into JSON: balances are worked out over every entry first, so each page's balances still
 * run from the opening. Totals are summed unrounded and rounded once, at the end.
 */
#include "records/statements.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "error.h"
#include "records/list_query.h"
#include "records/money.h"
#include "records/parties.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// Every counted invoice (kind 0) and payment (kind 1) up to the period's
// end, by date, invoices before payments on the same day, then by creation:
// the ids grow in the order rows were written.
constexpr const char* entriesSql =
    "SELECT 0 AS kind, invoice_date AS date, id, id AS invoice_id, invoice_number, '' AS method, '' AS reference, "
    "total AS amount FROM invoices "
    "WHERE customer_id = $1 AND company_id = $2 AND currency = $3 AND status NOT IN ('draft', 'cancelled') "
    "AND ($4 IS NULL OR invoice_date <= $4) "
    "UNION ALL "
    "SELECT 1, p.payment_date, p.id, i.id, i.invoice_number, p.method, p.reference, p.amount "
    "FROM invoices i JOIN payments p ON p.invoice_id = i.id "
    "WHERE i.customer_id = $1 AND i.company_id = $2 AND i.currency = $3 AND i.status <> 'cancelled' "
    "AND ($4 IS NULL OR p.payment_date <= $4) "
    "ORDER BY date, kind, id";

// One statement row; `invoice` decides whether `amount` is a debit or a credit, and `balance` is
// the rounded running balance after this row.
struct Entry {
    bool invoice;
    std::string date, number, method, reference;
    std::int64_t id, invoiceId;
    double amount, balance;
};

// One entry as the screen and the printed statement read it. Built field by
// field: an initializer list would copy every value once more.
Json entryJson(const Entry& e) {
    Json entry(Json::value_t::object);
    auto& fields = entry.get_ref<Json::object_t&>();
    // Ten fields are added below, so the object's storage is allocated once.
    fields.reserve(10);
    fields.emplace_back("date", e.date);
    fields.emplace_back("kind", e.invoice ? "invoice" : "payment");
    fields.emplace_back("id", e.id);
    fields.emplace_back("invoiceId", e.invoiceId);
    fields.emplace_back("number", e.number);
    fields.emplace_back("method", e.method);
    fields.emplace_back("reference", e.reference);
    // Both columns are always present: an invoice has credit 0 and a payment has debit 0.
    fields.emplace_back("debit", e.invoice ? e.amount : 0.0);
    fields.emplace_back("credit", e.invoice ? 0.0 : e.amount);
    fields.emplace_back("balance", e.balance);
    return entry;
}

// Currencies of the customer's counted invoices in this company, by number of invoices and then by
// code: 5 USD and 5 EUR invoices give ["EUR", "USD"].
Json currencies(Database& db, std::int64_t customerId, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row : db.select("SELECT currency, COUNT(*) AS n FROM invoices "
                                     "WHERE customer_id = $1 AND company_id = $2 "
                                     "AND status NOT IN ('draft', 'cancelled') "
                                     "GROUP BY currency ORDER BY n DESC, currency",
                                     {customerId, companyId}))
        list.push_back(row["currency"].toText());
    return list;
}

}  // namespace

Json customerStatement(Database& db, std::int64_t customerId, const std::optional<std::string>& currency,
                       const StatementPeriod& period, const std::optional<StatementPage>& page) {
    // Dates are "YYYY-MM-DD" text, so comparing strings compares dates.
    if (period.from && period.to && *period.from > *period.to)
        throw Error("Invalid argument 'from': expected a date on or before 'to'");
    const auto customer = getCustomer(db, customerId);
    if (!customer) throw Error("Customer not found");
    // The LEFT JOIN keeps the customer's row even when no company row matches; default_currency
    // then reads as null.
    const Rows owner = db.select(
        "SELECT c.company_id, co.default_currency FROM customers c LEFT JOIN companies co ON co.id = c.company_id "
        "WHERE c.id = $1",
        {customerId});
    const std::int64_t companyId = owner.front()["company_id"].toInt();

    Json used = currencies(db, customerId, companyId);
    // An explicit currency wins even when the customer has no invoices in it; with none given and
    // 7 EUR and 2 USD invoices, EUR is used.
    const std::string code = currency ? *currency
                             : used.empty() ? owner.front()["default_currency"].toText()
                                            : used.front().get<std::string>();

    // The rows before `from` come first: they make the opening balance.
    double owedBefore = 0, invoiced = 0, paid = 0;
    std::vector<Entry> entries;
    // A missing `to` binds NULL, which makes `$4 IS NULL` true so no end date applies. `from` is
    // not in the query: earlier rows must still be read to make the opening balance.
    Cursor rows(db, entriesSql, {customerId, companyId, code, period.to ? Value(*period.to) : Value()});
    while (rows.next()) {
        const bool invoice = rows.integer(0) == 0;
        const double amount = rows.real(7);
        // With `from` "2024-02-01", a row dated "2024-01-31" only moves the opening balance and is
        // neither an entry nor part of `invoiced` or `paid`.
        if (period.from && rows.text(1) < *period.from) {
            owedBefore += invoice ? amount : -amount;
            continue;
        }
        (invoice ? invoiced : paid) += amount;
        // Each balance builds on the previous rounded balance: opening 100, an invoice of 50 and
        // then a payment of 30 give balances 150 and 120.
        const double before = entries.empty() ? roundMoney(owedBefore, code) : entries.back().balance;
        entries.push_back({invoice, std::string(rows.text(1)), std::string(rows.text(4)), std::string(rows.text(5)),
                           std::string(rows.text(6)), rows.integer(2), rows.integer(3), amount,
                           roundMoney(before + (invoice ? amount : -amount), code)});
    }
    const double opening = roundMoney(owedBefore, code);

    const auto count = static_cast<std::int64_t>(entries.size());
    // Without a page every entry is shown; with one, only the slice from the window's offset to
    // offset + pageSize, cut at the count: 60 entries with pageSize 25 and offset 50 show entries
    // 50 to 59.
    const std::optional<ListPage> window =
        page ? std::optional(pageWindow(count, page->page, page->pageSize)) : std::nullopt;
    const std::int64_t first = window ? window->offset : 0;
    const std::int64_t last = window ? std::min(count, first + window->pageSize) : count;
    Json shown = Json::array();
    shown.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(last - first));
    for (std::int64_t e = first; e < last; ++e) shown.push_back(entryJson(entries[static_cast<std::size_t>(e)]));
    // Closing is worked out from the rounded opening and the rounded totals and rounded again, so
    // it matches the figures shown beside it.
    invoiced = roundMoney(invoiced, code);
    paid = roundMoney(paid, code);
    Json statement = {{"customer", *customer},
                      {"companyId", companyId},
                      {"currency", code},
                      {"currencies", std::move(used)},
                      {"from", period.from ? Json(*period.from) : Json(nullptr)},
                      {"to", period.to ? Json(*period.to) : Json(nullptr)},
                      {"opening", opening},
                      {"entries", nullptr},
                      {"entryCount", count},
                      {"closing", roundMoney(opening + invoiced - paid, code)},
                      {"invoiced", invoiced},
                      {"paid", paid}};
    statement["entries"] = std::move(shown);  // moved in: the initializer list above would copy every entry
    if (window) {
        statement["page"] = window->page;
        statement["pageCount"] = window->pageCount;
    }
    return statement;
}

}  // namespace tallyvane
