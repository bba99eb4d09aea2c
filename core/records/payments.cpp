/*
 * Records money received against invoices and lists it for one invoice or, with the invoice's
 * currency, for reports. addPayment and deletePayment each run inside a Transaction and call
 * recomputeInvoicePayments before commit, so the invoice's derived figures change together with
 * its payment rows.
 */
#include "records/payments.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/documents.h"
#include "records/invoices.h"
#include "storage/database.h"

namespace tallyvane {

bool isPaymentMethod(std::string_view m) {
    return m == "cash" || m == "bankTransfer" || m == "card" || m == "cheque" || m == "other";
}

Json listPayments(Database& db, std::int64_t invoiceId) {
    Json list = Json::array();
    for (const auto& r : db.select("SELECT * FROM payments WHERE invoice_id = $1 ORDER BY payment_date, id", {invoiceId}))
        list.push_back({{"id", r["id"].toInt()},
                        {"invoiceId", r["invoice_id"].toInt()},
                        {"amount", r["amount"].toDouble()},
                        {"paymentDate", r["payment_date"].toText()},
                        {"method", r["method"].toText()},
                        {"reference", r["reference"].toText()},
                        {"notes", r["notes"].toText()},
                        {"createdAt", r["created_at"].toText()}});
    return list;
}

// The join supplies the currency and leaves out cancelled invoices; payments of draft invoices are
// still listed.
Json listReportPayments(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& r : db.select("SELECT p.amount, p.payment_date, i.currency FROM payments p "
                                   "JOIN invoices i ON i.id = p.invoice_id "
                                   "WHERE i.status <> 'cancelled' AND i.company_id = $1",
                                   {companyId}))
        list.push_back({{"amount", r["amount"].toDouble()},
                        {"paymentDate", r["payment_date"].toText()},
                        {"currency", r["currency"].toText()}});
    return list;
}

std::int64_t addPayment(Database& db, const NewPayment& p) {
    // isfinite turns away NaN and infinities; NaN would otherwise pass, since every comparison
    // with NaN is false.
    if (!std::isfinite(p.amount) || p.amount <= 0)
        throw Error("Invalid argument 'amount': expected a number greater than 0");
    if (!isPaymentMethod(p.method))
        throw Error("Invalid argument 'method': expected cash, bankTransfer, card, cheque or other");
    Transaction tx(db);
    // Checked inside the transaction, so the caller gets "Invoice not found" before anything is
    // inserted.
    if (db.select("SELECT id FROM invoices WHERE id = $1", {p.invoiceId}).empty()) throw Error("Invoice not found");
    const std::int64_t id = db.insert(
        "INSERT INTO payments (invoice_id, amount, payment_date, method, reference, notes) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        {p.invoiceId, p.amount, p.paymentDate, p.method, trimmed(p.reference), trimmed(p.notes)});
    // Runs after the insert so that the new row is counted, and before commit so both changes land
    // together.
    recomputeInvoicePayments(db, p.invoiceId);
    tx.commit();
    return id;
}

void deletePayment(Database& db, std::int64_t paymentId, std::optional<std::int64_t> invoiceId) {
    Transaction tx(db);
    // The payment's own invoice is the one whose figures change, whatever
    // the caller believes it to be.
    const Rows owner = db.select("SELECT invoice_id FROM payments WHERE id = $1", {paymentId});
    // Example: the caller passes invoice 7 but the payment belongs to invoice 9, so 9 is
    // recomputed. When the row is already gone, the caller's id is kept, and with no id nothing is
    // recomputed.
    if (!owner.empty()) invoiceId = owner.front()["invoice_id"].toInt();
    db.execute("DELETE FROM payments WHERE id = $1", {paymentId});
    if (invoiceId) recomputeInvoicePayments(db, *invoiceId);
    tx.commit();
}

}  // namespace tallyvane
