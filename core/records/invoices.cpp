#include "records/invoices.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/list_query.h"
#include "records/money.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

constexpr std::string_view baseQuery =
    "SELECT i.*, c.name AS customer_name, c.name_ar AS customer_name_ar FROM invoices i "
    "LEFT JOIN customers c ON c.id = i.customer_id";

// Overdue as effectiveStatus derives it, for a WHERE clause; $2 is today.
constexpr std::string_view overdueCondition =
    "(i.status IN ('sent', 'partial') AND COALESCE(i.due_date, '') <> '' AND COALESCE(i.due_date, '') < $2 "
    "AND i.balance > 0)";

void requireStoredStatus(std::string_view status) {
    if (!isStoredInvoiceStatus(status))
        throw Error("Invalid argument 'status': expected draft, sent, partial, paid or cancelled");
}

// A typed number is free when no invoice but `ownId` holds it in any ASCII
// letter case, in any company.
void ensureInvoiceNumberFree(Database& db, const std::string& number, std::int64_t ownId) {
    if (!db.select("SELECT id FROM invoices WHERE lower(invoice_number) = lower($1) AND id != $2", {number, ownId})
             .empty())
        throw Error("numberInUse");
}

std::vector<TotalsLine> totalsLines(const InvoiceDraft& draft) {
    std::vector<TotalsLine> lines;
    lines.reserve(draft.items.size());
    for (const auto& item : draft.items) lines.push_back({item.quantity, item.unitPrice});
    return lines;
}

Value dueDateValue(const std::string& dueDate) { return dueDate.empty() ? Value() : Value(dueDate); }

std::int64_t sequenceFrom(const Value& stored) {
    const double n = std::trunc(stored.toDouble());
    return std::isfinite(n) && n >= 1 ? static_cast<std::int64_t>(std::min(n, 9.0e15)) : 1;
}

}  // namespace

bool isStoredInvoiceStatus(std::string_view s) {
    return s == "draft" || s == "sent" || s == "partial" || s == "paid" || s == "cancelled";
}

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
    if (withNames) {
        j["customerName"] = r["customer_name"].toText();
        j["customerNameArabic"] = r["customer_name_ar"].toText();
    }
    return j;
}

Json listInvoices(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row : db.select(std::string(baseQuery) +
                                         " WHERE i.company_id = $1 ORDER BY i.invoice_date DESC, i.id DESC",
                                     {companyId}))
        list.push_back(invoiceFromRow(row, true));
    return list;
}

Json getInvoice(Database& db, std::int64_t invoiceId) {
    const Rows rows = db.select(std::string(baseQuery) + " WHERE i.id = $1", {invoiceId});
    if (rows.empty()) return nullptr;
    Json invoice = invoiceFromRow(rows.front(), false);
    invoice["items"] = readItems(db, "invoice_items", "invoice_id", invoiceId);
    invoice["customer"] = readCustomer(db, rows.front()["customer_id"].toInt());
    return invoice;
}

ProposedNumber proposeInvoiceNumber(Database& db, std::int64_t companyId) {
    const Rows company = db.select(
        "SELECT invoice_prefix, invoice_number_length, next_invoice_number FROM companies WHERE id = $1", {companyId});
    if (company.empty()) throw Error("Company not found");
    const std::string prefix = company.front()["invoice_prefix"].toText();
    const double length = company.front()["invoice_number_length"].toDouble();
    ProposedNumber p;
    p.sequence = sequenceFrom(company.front()["next_invoice_number"]);
    p.number = formatDocumentNumber(prefix, static_cast<double>(p.sequence), length);
    while (!db.select("SELECT id FROM invoices WHERE invoice_number = $1", {p.number}).empty())
        p.number = formatDocumentNumber(prefix, static_cast<double>(++p.sequence), length);
    return p;
}

std::int64_t createInvoice(Database& db, const InvoiceDraft& draft, std::int64_t companyId, std::string_view status,
                           const std::optional<std::string>& typedNumber) {
    if (!draft.customerId) throw Error("Customer is required");
    requireStoredStatus(status);
    Transaction tx(db);
    const ProposedNumber automatic = proposeInvoiceNumber(db, companyId);
    const std::string typed = typedNumber ? trimmed(*typedNumber) : std::string();
    const bool custom = !typed.empty() && typed != automatic.number;
    if (custom) ensureInvoiceNumberFree(db, typed, -1);
    const Totals t = computeTotals(totalsLines(draft), draft.discount, draft.taxRate, 0.0, draft.currency);
    requireFiniteAmounts({t.subtotal, t.tax, t.total});
    const std::int64_t id = db.insert(
        "INSERT INTO invoices (invoice_number, invoice_date, due_date, customer_id, currency, language, subtotal, "
        "discount, tax_rate, tax, total, paid, balance, notes, notes_ar, status, company_id, quotation_number) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18)",
        {custom ? typed : automatic.number, draft.invoiceDate, dueDateValue(draft.dueDate), *draft.customerId,
         draft.currency, draft.language, t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax, t.total, 0.0,
         t.balance, trimmed(draft.notes), trimmed(draft.notesArabic), std::string(status), companyId,
         trimmed(draft.quotationNumber)});
    rewriteItems(db, "invoice_items", "invoice_id", id, draft.items, draft.currency);
    if (!custom)
        db.execute("UPDATE companies SET next_invoice_number = $1, updated_at = datetime('now') WHERE id = $2",
                   {automatic.sequence + 1, companyId});
    tx.commit();
    return id;
}

void updateInvoice(Database& db, std::int64_t invoiceId, const InvoiceDraft& draft,
                   const std::optional<std::string>& typedNumber) {
    if (!draft.customerId) throw Error("Customer is required");
    Transaction tx(db);
    const std::string typed = typedNumber ? trimmed(*typedNumber) : std::string();
    if (!typed.empty()) {
        ensureInvoiceNumberFree(db, typed, invoiceId);
        db.execute("UPDATE invoices SET invoice_number = $1 WHERE id = $2", {typed, invoiceId});
    }
    const Rows stored = db.select("SELECT paid, status FROM invoices WHERE id = $1", {invoiceId});
    if (stored.empty()) throw Error("Invoice not found");
    const double paid = stored.front()["paid"].toDouble();
    const Totals t = computeTotals(totalsLines(draft), draft.discount, draft.taxRate, paid, draft.currency);
    requireFiniteAmounts({t.subtotal, t.tax, t.total, t.balance});
    const std::string status = deriveStoredStatus(stored.front()["status"].toText(), t.total, paid);
    db.execute(
        "UPDATE invoices SET invoice_date = $1, due_date = $2, customer_id = $3, currency = $4, language = $5, "
        "subtotal = $6, discount = $7, tax_rate = $8, tax = $9, total = $10, balance = $11, notes = $12, "
        "notes_ar = $13, status = $14, quotation_number = $15, updated_at = datetime('now') WHERE id = $16",
        {draft.invoiceDate, dueDateValue(draft.dueDate), *draft.customerId, draft.currency, draft.language,
         t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax, t.total, t.balance, trimmed(draft.notes),
         trimmed(draft.notesArabic), status, trimmed(draft.quotationNumber), invoiceId});
    rewriteItems(db, "invoice_items", "invoice_id", invoiceId, draft.items, draft.currency);
    tx.commit();
}

void setInvoiceStatus(Database& db, std::int64_t invoiceId, std::string_view requested) {
    requireStoredStatus(requested);
    Transaction tx(db);
    const Rows rows = db.select("SELECT total, paid FROM invoices WHERE id = $1", {invoiceId});
    if (rows.empty()) return;
    db.execute("UPDATE invoices SET status = $1, updated_at = datetime('now') WHERE id = $2",
               {deriveStoredStatus(requested, rows.front()["total"].toDouble(), rows.front()["paid"].toDouble()),
                invoiceId});
    tx.commit();
}

void recomputeInvoicePayments(Database& db, std::int64_t invoiceId) {
    Transaction tx(db);
    const Rows rows = db.select(
        "SELECT i.total, i.status, i.currency, (SELECT COALESCE(SUM(p.amount), 0) FROM payments p "
        "WHERE p.invoice_id = i.id) AS paid_sum FROM invoices i WHERE i.id = $1",
        {invoiceId});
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
    db.execute("UPDATE proposals SET status = 'accepted', invoice_id = NULL WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM payments WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM invoice_items WHERE invoice_id = $1", {invoiceId});
    db.execute("DELETE FROM invoices WHERE id = $1", {invoiceId});
    tx.commit();
}

Json queryInvoices(Database& db, const ListQuery& q) {
    // $1 company, $2 today, $3 the search text, $4 the status;
    // $5 and $6 the page's limit and offset.
    std::string where = " WHERE i.company_id = $1";
    if (q.status == "overdue") where += " AND " + std::string(overdueCondition);
    else if (q.status == "sent" || q.status == "partial")
        where += " AND i.status = $4 AND NOT " + std::string(overdueCondition);
    else if (isStoredInvoiceStatus(q.status)) where += " AND i.status = $4";
    else if (!q.status.empty())
        throw Error("Invalid argument 'status': expected draft, sent, partial, paid, overdue or cancelled");
    const bool searching = !trimText(q.search).empty();
    if (searching) {
        // Customers are matched once each, not once per invoice.
        where += " AND (search_match($3, i.invoice_number, i.quotation_number) OR i.customer_id IN "
                 "(SELECT id FROM customers WHERE search_match($3, name, name_ar)))";
    }
    const Params params = {q.companyId, q.today, q.search, q.status};
    const std::int64_t total = db.select("SELECT COUNT(*) AS n FROM invoices i" + where, params).front()["n"].toInt();
    const std::int64_t totalAll =
        q.status.empty() && !searching
            ? total
            : db.select("SELECT COUNT(*) AS n FROM invoices WHERE company_id = $1", {q.companyId}).front()["n"].toInt();
    const ListPage page = pageWindow(total, q.page, q.pageSize);
    Json rows = Json::array();
    if (total > 0) {
        const Params pageParams = {q.companyId, q.today, q.search, q.status, page.pageSize, page.offset};
        for (const auto& row : db.select(std::string(baseQuery) + where +
                                             " ORDER BY i.invoice_date DESC, i.id DESC LIMIT $5 OFFSET $6",
                                         pageParams)) {
            Json invoice = invoiceFromRow(row, true);
            invoice["effective"] = effectiveStatus(row["status"].toText(), row["due_date"].toText(),
                                                   row["balance"].toDouble(), q.today);
            rows.push_back(std::move(invoice));
        }
    }
    return listResult(std::move(rows), total, totalAll, page);
}

}  // namespace tallyvane
