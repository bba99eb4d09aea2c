/*
 * Checks a restored database before it is accepted: first that each reference points at an
 * existing row of the same company, then that each invoice's and proposal's stored figures match
 * those recomputed from its lines and, for invoices, its payments. The first violation stops the
 * check with a BackupRefusal naming the table, row id, field, a reason code and a detail text. The
 * checks run in a fixed order, so the row reported is the first fault in that order.
 */
#include "exchange/backup_consistency.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/backup_refusal.h"
#include "exchange/json_text.h"
#include "records/money.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

[[noreturn]] void refuse(std::string_view table, std::int64_t id, std::string_view field, const char* reason,
                         std::string detail) {
    throw BackupRefusal({std::string(table), 0, id, std::string(field), reason, std::move(detail)});
}

// The first row the query yields (id, then the value at fault) is refused.
void refuseFirst(Database& db, const std::string& sql, std::string_view table, std::string_view field,
                 const char* reason) {
    // Because LIMIT 1 is appended, the query must end where a LIMIT clause is allowed. A NULL
    // value gives an empty detail text.
    Cursor row(db, sql + " LIMIT 1");
    if (row.next()) refuse(table, row.integer(0), field, reason, row.isNull(1) ? "" : std::string(row.text(1)));
}

struct Reference {
    const char* table;
    const char* column;
    const char* target;
};

// NULL columns pass this list's check; a NULL company_id is refused separately.
constexpr Reference references[] = {
    {"customers", "company_id", "companies"},    {"products", "company_id", "companies"},
    {"invoices", "company_id", "companies"},     {"invoices", "customer_id", "customers"},
    {"invoice_items", "invoice_id", "invoices"}, {"invoice_items", "product_id", "products"},
    {"payments", "invoice_id", "invoices"},      {"proposals", "company_id", "companies"},
    {"proposals", "customer_id", "customers"},   {"proposals", "invoice_id", "invoices"},
    {"proposal_items", "proposal_id", "proposals"}, {"proposal_items", "product_id", "products"},
};

void checkReferences(Database& db) {
    // Rows without a company are invisible to every screen; a backup from
    // before companies has had them given company 1 by now.
    for (const char* table : {"customers", "products", "invoices"})
        refuseFirst(db, std::string("SELECT id, company_id FROM ") + table + " WHERE company_id IS NULL", table,
                    "company_id", "missing");
    // For example, the row for invoices and customer_id builds "SELECT id, customer_id FROM
    // invoices WHERE customer_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM customers WHERE id =
    // invoices.customer_id)".
    for (const Reference& r : references) {
        const std::string t(r.table), c(r.column), target(r.target);
        refuseFirst(db,
                    "SELECT id, " + c + " FROM " + t + " WHERE " + c + " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " +
                        target + " WHERE id = " + t + "." + c + ")",
                    r.table, r.column, "noSuchRow");
    }
    // IS NOT treats NULL as a value, so a customer without a company linked to a document of
    // company 1 is refused here too.
    for (const char* document : {"invoices", "proposals"}) {
        const std::string d(document);
        refuseFirst(db,
                    "SELECT d.id, d.customer_id FROM " + d +
                        " d JOIN customers c ON c.id = d.customer_id WHERE c.company_id IS NOT d.company_id",
                    document, "customer_id", "otherCompany");
    }
    refuseFirst(db,
                "SELECT p.id, p.invoice_id FROM proposals p JOIN invoices i ON i.id = p.invoice_id "
                "WHERE i.company_id IS NOT p.company_id",
                "proposals", "invoice_id", "otherCompany");
    for (const auto& [items, owner, documents] : {std::tuple{"invoice_items", "invoice_id", "invoices"},
                                                  std::tuple{"proposal_items", "proposal_id", "proposals"}})
        refuseFirst(db,
                    std::string("SELECT it.id, it.product_id FROM ") + items + " it JOIN " + documents + " d ON d.id = it." +
                        owner + " JOIN products p ON p.id = it.product_id WHERE p.company_id IS NOT d.company_id",
                    items, "product_id", "otherCompany");
}

// Equal as the user sees them: within a quarter of the currency's smallest
// unit, or within the last digits a double of that size keeps.
bool agree(double stored, double computed, std::string_view currency) {
    // Companies with zero decimals, such as IQD, get a tolerance of 0.25. Every other currency
    // gets 0.0025. For a computed value of 1e12, the relative bound of 1 takes over.
    const double unit = currencyDecimals(currency) == 0 ? 1.0 : 0.01;
    return std::fabs(stored - computed) <= std::max(unit / 4, std::fabs(computed) * 1e-12);
}

// Walks each kind of document with its lines, in id order, so that no more
// than one document's lines are held at a time.
void checkFigures(Database& db, const char* documents, const char* items, const char* owner, bool withPayments) {
    // The two cursors are merged in owner-id order. The line cursor only moves forward while its
    // owner matches the current document, which relies on checkReferences having already run.
    const std::string d(documents), it(items), o(owner);
    const std::string paymentColumns =
        withPayments ? ", d.paid, d.balance, d.status, (SELECT COALESCE(SUM(p.amount), 0) FROM payments p "
                       "WHERE p.invoice_id = d.id)"
                     : "";
    Cursor document(db, "SELECT d.id, d.currency, d.subtotal, d.discount, d.tax_rate, d.tax, d.total" + paymentColumns +
                            " FROM " + d + " d ORDER BY d.id");
    // Lines are ordered by position within each document, so computeTotals receives them in
    // document order.
    Cursor line(db, "SELECT id, " + o + ", quantity, unit_price, total FROM " + it + " ORDER BY " + o + ", position, id");
    bool lineWaiting = line.next();
    std::vector<TotalsLine> lines;
    while (document.next()) {
        const std::int64_t id = document.integer(0);
        const std::string currency(document.text(1));
        lines.clear();
        for (; lineWaiting && line.integer(1) == id; lineWaiting = line.next()) {
            const double quantity = line.real(2), unitPrice = line.real(3);
            const double expected = lineTotal(quantity, unitPrice, currency);
            if (!agree(line.real(4), expected, currency))
                refuse(items, line.integer(0), "total", "linesDisagree", jsNumberText(expected));
            lines.push_back({quantity, unitPrice});
        }
        // Column 10 exists only when the payment columns were added to the query.
        const double paidSum = withPayments ? document.real(10) : 0;
        const Totals t = computeTotals(lines, document.real(3), document.real(4), paidSum, currency);
        const struct {
            const char* field;
            int column;
            double computed;
        } figures[] = {{"subtotal", 2, t.subtotal}, {"discount", 3, t.discount}, {"tax", 5, t.tax}, {"total", 6, t.total}};
        for (const auto& figure : figures)
            if (!agree(document.real(figure.column), figure.computed, currency))
                refuse(documents, id, figure.field, "linesDisagree", jsNumberText(figure.computed));
        // Proposals have no paid, balance or status columns to check.
        if (!withPayments) continue;
        const double paid = document.real(7);
        if (!agree(paid, t.paid, currency)) refuse(documents, id, "paid", "paymentsDisagree", jsNumberText(t.paid));
        if (!agree(document.real(8), t.balance, currency))
            refuse(documents, id, "balance", "paymentsDisagree", jsNumberText(t.balance));
        const std::string status(document.text(9));
        // The expected status comes from the stored status, total and paid, so a status that
        // disagrees with the payments is refused.
        const std::string expected = deriveStoredStatus(status, document.real(6), paid);
        if (status != expected) refuse(documents, id, "status", "paymentsDisagree", expected);
    }
}

}  // namespace

// References are checked first, because the figure walk assumes each line belongs to a document
// that exists.
void checkRestoredRecords(Database& db) {
    checkReferences(db);
    checkFigures(db, "invoices", "invoice_items", "invoice_id", true);
    checkFigures(db, "proposals", "proposal_items", "proposal_id", false);
}

}  // namespace tallyvane
