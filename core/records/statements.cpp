#include "records/statements.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "error.h"
#include "records/money.h"
#include "records/parties.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

struct Entry {
    std::string date;
    bool invoice;
    std::int64_t id, invoiceId;
    std::string number, method, reference;
    double amount;
};

// Every counted entry up to the period's end, each kind by date and then by
// creation: the ids grow in the order rows were written.
std::vector<Entry> invoiceEntries(Database& db, std::int64_t customerId, std::int64_t companyId,
                                  const std::string& currency, const std::optional<std::string>& to) {
    std::vector<Entry> list;
    Cursor rows(db,
                std::string("SELECT id, invoice_date, invoice_number, total FROM invoices "
                            "WHERE customer_id = $1 AND company_id = $2 AND currency = $3 "
                            "AND status NOT IN ('draft', 'cancelled')") +
                    (to ? " AND invoice_date <= $4" : "") + " ORDER BY invoice_date, id",
                to ? Params{customerId, companyId, currency, *to} : Params{customerId, companyId, currency});
    while (rows.next())
        list.push_back({std::string(rows.text(1)), true, rows.integer(0), rows.integer(0), std::string(rows.text(2)), {},
                        {}, rows.real(3)});
    return list;
}

std::vector<Entry> paymentEntries(Database& db, std::int64_t customerId, std::int64_t companyId,
                                  const std::string& currency, const std::optional<std::string>& to) {
    std::vector<Entry> list;
    Cursor rows(db,
                std::string("SELECT p.id, p.payment_date, i.id, i.invoice_number, p.method, p.reference, p.amount "
                            "FROM invoices i JOIN payments p ON p.invoice_id = i.id "
                            "WHERE i.customer_id = $1 AND i.company_id = $2 AND i.currency = $3 "
                            "AND i.status <> 'cancelled'") +
                    (to ? " AND p.payment_date <= $4" : "") + " ORDER BY p.payment_date, p.id",
                to ? Params{customerId, companyId, currency, *to} : Params{customerId, companyId, currency});
    while (rows.next())
        list.push_back({std::string(rows.text(1)), false, rows.integer(0), rows.integer(2), std::string(rows.text(3)),
                        std::string(rows.text(4)), std::string(rows.text(5)), rows.real(6)});
    return list;
}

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
                       const StatementPeriod& period) {
    if (period.from && period.to && *period.from > *period.to)
        throw Error("Invalid argument 'from': expected a date on or before 'to'");
    const auto customer = getCustomer(db, customerId);
    if (!customer) throw Error("Customer not found");
    const Rows owner = db.select(
        "SELECT c.company_id, co.default_currency FROM customers c LEFT JOIN companies co ON co.id = c.company_id "
        "WHERE c.id = $1",
        {customerId});
    const std::int64_t companyId = owner.front()["company_id"].toInt();

    Json used = currencies(db, customerId, companyId);
    const std::string code = currency ? *currency
                             : used.empty() ? owner.front()["default_currency"].toText()
                                            : used.front().get<std::string>();

    const std::vector<Entry> invoices = invoiceEntries(db, customerId, companyId, code, period.to);
    const std::vector<Entry> payments = paymentEntries(db, customerId, companyId, code, period.to);
    const auto before = [&](const Entry& e) { return period.from && e.date < *period.from; };

    double opening = 0, invoiced = 0, paid = 0;
    for (const Entry& e : invoices)
        if (before(e)) opening += e.amount;
    for (const Entry& e : payments)
        if (before(e)) opening -= e.amount;
    opening = roundMoney(opening, code);

    // Both lists are in date order: merging them keeps an invoice ahead of a
    // payment of the same day.
    Json entries = Json::array();
    double balance = opening;
    auto i = invoices.begin(), p = payments.begin();
    while (i != invoices.end() || p != payments.end()) {
        const bool takeInvoice = p == payments.end() || (i != invoices.end() && i->date <= p->date);
        const Entry& e = takeInvoice ? *i++ : *p++;
        if (before(e)) continue;
        (e.invoice ? invoiced : paid) += e.amount;
        balance = roundMoney(balance + (e.invoice ? e.amount : -e.amount), code);
        entries.push_back({{"date", e.date},
                           {"kind", e.invoice ? "invoice" : "payment"},
                           {"id", e.id},
                           {"invoiceId", e.invoiceId},
                           {"number", e.number},
                           {"method", e.method},
                           {"reference", e.reference},
                           {"debit", e.invoice ? e.amount : 0.0},
                           {"credit", e.invoice ? 0.0 : e.amount},
                           {"balance", balance}});
    }
    invoiced = roundMoney(invoiced, code);
    paid = roundMoney(paid, code);
    return {{"customer", *customer},
            {"companyId", companyId},
            {"currency", code},
            {"currencies", std::move(used)},
            {"from", period.from ? Json(*period.from) : Json(nullptr)},
            {"to", period.to ? Json(*period.to) : Json(nullptr)},
            {"opening", opening},
            {"entries", std::move(entries)},
            {"closing", roundMoney(opening + invoiced - paid, code)},
            {"invoiced", invoiced},
            {"paid", paid}};
}

}  // namespace tallyvane
