/*
 * The invoice side of the shared document steps: invoiceKind describes how invoices are stored,
 * numbered in one series across all companies, filtered by status and searched, and most public
 * functions hand that description to document_kind. Overdue is not stored; it is derived from sent
 * or partial invoices past their due date with a balance left. Create, update, status change,
 * payment recomputation and deletion each work inside a Transaction. Each write of an invoice's
 * status passes through deriveStoredStatus with the current total and paid. keptInvoiceCount
 * answers the list's counts from summary tables instead of counting invoices.
 */
#include "records/invoices.h"

#include <nlohmann/json.hpp>

#include "error.h"
#include "records/document_kind.h"
#include "records/money.h"
#include "records/references.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// Only the five stored statuses pass; "overdue" is derived and cannot be set.
void requireStoredStatus(std::string_view status) {
    if (!isStoredInvoiceStatus(status))
        throw Error("Invalid argument 'status': expected draft, sent, partial, paid or cancelled");
}

// The status an invoice shows on `today`, from its stored status, due date and balance.
std::string effectiveOfRow(const Row& row, std::string_view today) {
    return effectiveStatus(row["status"].toText(), row["due_date"].toText(), row["balance"].toDouble(), today);
}

// Each count query must name its single result column n.
std::int64_t countOf(Database& db, const std::string& sql, const Params& params) {
    return db.select(sql, params).front()["n"].toInt();
}

// Counts are summed from invoice_figures, invoice_due_days and invoice_dues, with IFNULL so a
// company without rows counts 0. An empty status gives all the company's invoices, and overdue
// gives the invoice_due_days count due before today. For sent and partial, the ones of that status
// due before today are subtracted because the list shows them under overdue: 10 sent with 3 such
// gives 7.
std::int64_t keptInvoiceCount(Database& db, std::int64_t companyId, std::string_view status, const std::string& today) {
    const std::string byStatus = "SELECT IFNULL(SUM(count), 0) AS n FROM invoice_figures WHERE company_id = $1";
    if (status.empty()) return countOf(db, byStatus, {companyId});
    if (status == "overdue")
        return countOf(db, "SELECT IFNULL(SUM(count), 0) AS n FROM invoice_due_days WHERE company_id = $1 AND due_date < $2",
                       {companyId, today});
    const std::int64_t stored = countOf(db, byStatus + " AND status = $2", {companyId, std::string(status)});
    // Draft, paid and cancelled have no overdue part to take away.
    if (status != "sent" && status != "partial") return stored;
    return stored - countOf(db,
                            "SELECT IFNULL(SUM(count), 0) AS n FROM invoice_dues "
                            "WHERE company_id = $1 AND status = $2 AND due_date < $3",
                            {companyId, std::string(status), today});
}

// AllCompanies scope means a new or typed invoice number is checked against every company's
// invoices. The indexed search uses $7 against the trigram tables to find candidates, then
// search_match with $3 keeps only the true matches.
constexpr DocumentKind invoiceKind = {
    .table = "invoices",
    .alias = "i",
    .baseQuery = "SELECT i.*, c.name AS customer_name, c.name_ar AS customer_name_ar FROM invoices i "
                 "LEFT JOIN customers c ON c.id = i.customer_id",
    .dateColumn = "invoice_date",
    .orderIndex = "idx_invoices_company_order",
    .numberColumn = "invoice_number",
    .prefixColumn = "invoice_prefix",
    .lengthColumn = "invoice_number_length",
    .nextNumberColumn = "next_invoice_number",
    .numberScope = NumberScope::AllCompanies,
    .itemTable = "invoice_items",
    .itemOwnerColumn = "invoice_id",
    .fromRow = invoiceFromRow,
    .isStoredStatus = isStoredInvoiceStatus,
    // Overdue as effectiveStatus derives it.
    .derivedStatus = "overdue",
    .derivedFrom = {"sent", "partial"},
    // A due date is a non-empty text (never null here, so that NOT of
    // the condition is true or false); written as a range so that an index on
    // the status and the due date finds the rows.
    .derivedCondition = "(i.status IN ('sent', 'partial') AND i.due_date IS NOT NULL AND i.due_date > '' AND "
                        "i.due_date < $2 AND i.balance > 0)",
    .unknownStatusMessage = "Invalid argument 'status': expected draft, sent, partial, paid, overdue or cancelled",
    // Customers are matched once each, not once per invoice.
    .searchCondition = "(search_match($3, i.invoice_number, i.quotation_number) OR i.customer_id IN "
                       "(SELECT id FROM customers WHERE search_match($3, name, name_ar)))",
    // The index finds candidates by their folded trigrams; search_match
    // keeps exactly the rows the scan above would keep.
    .indexedSearchCondition =
        "i.id IN (SELECT rowid FROM invoice_number_search WHERE invoice_number_search MATCH $7 "
        "AND search_match($3, invoice_number, quotation_number) "
        "UNION SELECT id FROM invoices WHERE customer_id IN (SELECT rowid FROM customer_name_search "
        "WHERE customer_name_search MATCH $7 AND search_match($3, name, name_ar)))",
    .keptCount = keptInvoiceCount,
    .effectiveStatus = effectiveOfRow,
};

}  // namespace

// Exact, case-sensitive comparison against the five stored values.
bool isStoredInvoiceStatus(std::string_view s) {
    return s == "draft" || s == "sent" || s == "partial" || s == "paid" || s == "cancelled";
}

// withNames is true only for rows of baseQuery, whose join supplies the customer names; dueDate is
// null when it is NULL or empty.
Json invoiceFromRow(const Row& r, bool withNames) {
    Json j = {{"id", r["id"].toInt()},
              {"companyId", r["company_id"].toInt()},
              {"invoiceNumber", r["invoice_number"].toText()},
              {"quotationNumber", r["quotation_number"].toText()},
              {"invoiceDate", r["invoice_date"].toText()},
              {"dueDate", textOrNull(r["due_date"])},
              {"customerId", r["customer_id"].toInt()},
              {"currency", r["currency"].toText()},
              {"language", r["language"].toText()},
              {"subtotal", r["subtotal"].toDouble()},
              {"discount", r["discount"].toDouble()},
              {"tax", r["tax"].toDouble()},
              {"total", r["total"].toDouble()},
              {"paid", r["paid"].toDouble()},
              {"balance", r["balance"].toDouble()},
              {"taxRate", r["tax_rate"].toDouble()},
              {"notes", r["notes"].toText()},
              {"notesArabic", r["notes_ar"].toText()},
              {"status", r["status"].toText()},
              {"createdAt", r["created_at"].toText()},
              {"updatedAt", r["updated_at"].toText()}};
    if (withNames) addCustomerNames(j, r);
    return j;
}

Json listInvoices(Database& db, std::int64_t companyId) { return listDocuments(db, invoiceKind, companyId); }

// Null when no invoice has that id.
Json getInvoice(Database& db, std::int64_t invoiceId) { return getDocument(db, invoiceKind, invoiceId); }

// Only proposes; the company's counter moves when createDocument stores an invoice with the
// automatic number.
ProposedNumber proposeInvoiceNumber(Database& db, std::int64_t companyId) {
    return proposeDocumentNumber(db, invoiceKind, companyId);
}

std::int64_t createInvoice(Database& db, const InvoiceDraft& draft, std::int64_t companyId, std::string_view status,
                           const std::optional<std::string>& typedNumber) {
    // A missing customer is reported ahead of a bad status.
    if (!draft.customerId) throw Error("Customer is required");
    // The status is checked before createDocument opens its transaction, so a bad status fails
    // before anything is read or written.
    requireStoredStatus(status);
    return createDocument(
        db, invoiceKind, draft, companyId, typedNumber, [&](const std::string& number, const Totals& t) {
            // A new invoice starts with paid 0, so its stored status is derived from the requested
            // one with the total and nothing paid. The 18 values follow the column list in order.
            return db.insert(
                "INSERT INTO invoices (invoice_number, invoice_date, due_date, customer_id, currency, language, "
                "subtotal, discount, tax_rate, tax, total, paid, balance, notes, notes_ar, status, company_id, "
                "quotation_number) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18)",
                {number, draft.invoiceDate, dateOrNull(draft.dueDate), *draft.customerId, draft.currency,
                 draft.language, t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax, t.total, 0.0, t.balance,
                 trimmed(draft.notes), trimmed(draft.notesArabic), deriveStoredStatus(status, t.total, 0.0), companyId,
                 trimmed(draft.quotationNumber)});
        });
}

void updateInvoice(Database& db, std::int64_t invoiceId, const InvoiceDraft& draft,
                   const std::optional<std::string>& typedNumber) {
    if (!draft.customerId) throw Error("Customer is required");
    // The customer check above comes before the transaction.
    Transaction tx(db);
    // A typed number is checked before the invoice itself is looked up.
    const std::string typed = typedNumberOf(typedNumber);
    // A typed number held by another invoice in any letter case fails with numberInUse even before
    // the invoice is found; an empty typed number keeps the current one.
    if (!typed.empty()) renumberDocument(db, invoiceKind, invoiceId, typed);
    // Paid is always the payments' sum rounded in the invoice's currency,
    // which this update may change.
    const Rows stored = db.select(
        "SELECT i.status, i.company_id, i.currency, "
        "(SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.invoice_id = i.id) AS paid_sum, "
        "EXISTS (SELECT 1 FROM payments p WHERE p.invoice_id = i.id) AS has_payments "
        "FROM invoices i WHERE i.id = $1",
        {invoiceId});
    if (stored.empty()) throw Error("Invoice not found");
    // Money already received was received in this currency: relabelling it would misstate it.
    if (stored.front()["has_payments"].toInt() != 0 && stored.front()["currency"].toText() != draft.currency)
        throw Error("currencyLocked");
    // The customer must belong to the invoice's own company, read from its row rather than passed
    // in.
    requireOwnRecord(db, Referenced::customer, *draft.customerId, "draft.customerId",
                     stored.front()["company_id"].toInt());
    const Totals t = draftTotals(draft, stored.front()["paid_sum"].toDouble());
    // draftTotals checks only subtotal, tax and total, so paid and balance are checked here.
    requireFiniteAmounts({t.paid, t.balance});
    // The update keeps the invoice's stored status and re-derives it from the new total and paid,
    // instead of taking one from the caller.
    const std::string status = deriveStoredStatus(stored.front()["status"].toText(), t.total, t.paid);
    // The placeholders are out of order: id is $16 and paid $17, matching the tail of the
    // parameter list.
    db.execute(
        "UPDATE invoices SET invoice_date = $1, due_date = $2, customer_id = $3, currency = $4, language = $5, "
        "subtotal = $6, discount = $7, tax_rate = $8, tax = $9, total = $10, paid = $17, balance = $11, "
        "notes = $12, notes_ar = $13, status = $14, quotation_number = $15, updated_at = datetime('now') "
        "WHERE id = $16",
        {draft.invoiceDate, dateOrNull(draft.dueDate), *draft.customerId, draft.currency, draft.language,
         t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax, t.total, t.balance, trimmed(draft.notes),
         trimmed(draft.notesArabic), status, trimmed(draft.quotationNumber), invoiceId, t.paid});
    // Runs after the header update; writeItems reads the company from the invoice row to check the
    // lines' products.
    writeItems(db, invoiceKind, invoiceId, draft);
    tx.commit();
}

void setInvoiceStatus(Database& db, std::int64_t invoiceId, std::string_view requested) {
    // Checked before the transaction; "overdue" or any unknown status throws.
    requireStoredStatus(requested);
    Transaction tx(db);
    const Rows rows = db.select("SELECT total, paid FROM invoices WHERE id = $1", {invoiceId});
    // A missing invoice returns silently without writing.
    if (rows.empty()) return;
    // The requested status goes through deriveStoredStatus with the stored total and paid, so what
    // is stored may differ from what was asked.
    db.execute("UPDATE invoices SET status = $1, updated_at = datetime('now') WHERE id = $2",
               {deriveStoredStatus(requested, rows.front()["total"].toDouble(), rows.front()["paid"].toDouble()),
                invoiceId});
    tx.commit();
}

// Re-reads the payments' sum and stores paid, balance and the derived status. With total 100 and
// payments 30 and 45, paid is 75 and the balance 25, each rounded in the invoice's currency.
void recomputeInvoicePayments(Database& db, std::int64_t invoiceId) {
    Transaction tx(db);
    const Rows rows = db.select(
        "SELECT i.total, i.status, i.currency, (SELECT COALESCE(SUM(p.amount), 0) FROM payments p "
        "WHERE p.invoice_id = i.id) AS paid_sum FROM invoices i WHERE i.id = $1",
        {invoiceId});
    // A missing invoice returns without writing.
    if (rows.empty()) return;
    const Row& r = rows.front();
    const std::string currency = r["currency"].toText();
    const double total = r["total"].toDouble();
    const double paid = roundMoney(r["paid_sum"].toDouble(), currency);
    const double balance = roundMoney(total - paid, currency);
    requireFiniteAmounts({paid, balance});
    db.execute("UPDATE invoices SET paid = $1, balance = $2, status = $3, updated_at = datetime('now') WHERE id = $4",
               {paid, balance, deriveStoredStatus(r["status"].toText(), total, paid), invoiceId});
    tx.commit();
}

void deleteInvoice(Database& db, std::int64_t invoiceId) {
    Transaction tx(db);
    // Proposals turned into this invoice go back to accepted with no invoice. Payments and lines
    // are deleted before the invoice row, so no rows are left pointing at it.
    db.execute("UPDATE proposals SET status = 'accepted', invoice_id = NULL WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM payments WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM invoice_items WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM invoices WHERE id = $1", {invoiceId});
    tx.commit();
}

// One page of the invoice list through the shared list query, with overdue counted from
// invoice_due_days.
Json queryInvoices(Database& db, const ListQuery& q) { return queryDocuments(db, invoiceKind, q); }

}  // namespace tallyvane
