#include "records/proposals.h"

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
    "SELECT p.*, c.name AS customer_name, c.name_ar AS customer_name_ar, i.invoice_number AS invoice_number "
    "FROM proposals p LEFT JOIN customers c ON c.id = p.customer_id LEFT JOIN invoices i ON i.id = p.invoice_id";

// Expired as effectiveProposalStatus derives it, for a WHERE clause; $2 is today.
constexpr std::string_view expiredCondition =
    "(p.status IN ('draft', 'sent') AND COALESCE(p.valid_until, '') <> '' AND COALESCE(p.valid_until, '') < $2)";

Json proposalFromRow(const Row& r, bool withNames) {
    Json j = {{"id", r["id"].toInt()},
              {"companyId", r["company_id"].toInt()},
              {"proposalNumber", r["proposal_number"].toText()},
              {"proposalDate", r["proposal_date"].toText()},
              {"validUntil", textOrNull(r["valid_until"])},
              {"customerId", r["customer_id"].toInt()},
              {"currency", r["currency"].toText()},
              {"language", r["language"].toText()},
              {"subtotal", r["subtotal"].toDouble()},
              {"discount", r["discount"].toDouble()},
              {"taxRate", r["tax_rate"].toDouble()},
              {"tax", r["tax"].toDouble()},
              {"total", r["total"].toDouble()},
              {"notes", r["notes"].toText()},
              {"notesArabic", r["notes_ar"].toText()},
              {"status", r["status"].toText()},
              {"invoiceId", idOrNull(r["invoice_id"])},
              {"invoiceNumber", r["invoice_number"].isNull() ? Json(nullptr) : Json(r["invoice_number"].toText())},
              {"createdAt", r["created_at"].toText()},
              {"updatedAt", r["updated_at"].toText()}};
    if (withNames) {
        j["customerName"] = r["customer_name"].toText();
        j["customerNameArabic"] = r["customer_name_ar"].toText();
    }
    return j;
}

void ensureProposalNumberFree(Database& db, std::int64_t companyId, const std::string& number, std::int64_t ownId) {
    if (!db.select("SELECT id FROM proposals WHERE company_id = $1 AND lower(proposal_number) = lower($2) AND id != $3",
                   {companyId, number, ownId})
             .empty())
        throw Error("numberInUse");
}

Totals proposalTotals(const InvoiceDraft& draft) {
    std::vector<TotalsLine> lines;
    lines.reserve(draft.items.size());
    for (const auto& item : draft.items) lines.push_back({item.quantity, item.unitPrice});
    const Totals t = computeTotals(lines, draft.discount, draft.taxRate, 0.0, draft.currency);
    requireFiniteAmounts({t.subtotal, t.tax, t.total});
    return t;
}

Value dateOrNull(const std::string& date) { return date.empty() ? Value() : Value(date); }

std::optional<double> numberOrNone(const Json& v) {
    return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
}

}  // namespace

bool isStoredProposalStatus(std::string_view s) {
    return s == "draft" || s == "sent" || s == "accepted" || s == "rejected" || s == "converted";
}

std::string effectiveProposalStatus(std::string_view status, std::string_view validUntil, std::string_view today) {
    if ((status == "draft" || status == "sent") && !validUntil.empty() && validUntil < today) return "expired";
    return std::string(status);
}

Json listProposals(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row : db.select(std::string(baseQuery) +
                                         " WHERE p.company_id = $1 ORDER BY p.proposal_date DESC, p.id DESC",
                                     {companyId}))
        list.push_back(proposalFromRow(row, true));
    return list;
}

Json getProposal(Database& db, std::int64_t proposalId) {
    const Rows rows = db.select(std::string(baseQuery) + " WHERE p.id = $1", {proposalId});
    if (rows.empty()) return nullptr;
    Json proposal = proposalFromRow(rows.front(), false);
    proposal["items"] = readItems(db, "proposal_items", "proposal_id", proposalId);
    proposal["customer"] = readCustomer(db, rows.front()["customer_id"].toInt());
    return proposal;
}

ProposedNumber generateProposalNumber(Database& db, std::int64_t companyId) {
    const Rows company = db.select(
        "SELECT proposal_prefix, invoice_number_length, next_proposal_number FROM companies WHERE id = $1",
        {companyId});
    if (company.empty()) throw Error("Company not found");
    const std::string prefix = company.front()["proposal_prefix"].toText();
    const double length = company.front()["invoice_number_length"].toDouble();
    const double start = std::trunc(company.front()["next_proposal_number"].toDouble());
    ProposedNumber p;
    p.sequence = std::isfinite(start) && start >= 1 ? static_cast<std::int64_t>(std::min(start, 9.0e15)) : 1;
    p.number = formatDocumentNumber(prefix, static_cast<double>(p.sequence), length);
    while (!db.select("SELECT id FROM proposals WHERE company_id = $1 AND proposal_number = $2", {companyId, p.number})
                .empty())
        p.number = formatDocumentNumber(prefix, static_cast<double>(++p.sequence), length);
    return p;
}

std::int64_t createProposal(Database& db, const InvoiceDraft& draft, std::int64_t companyId,
                            const std::optional<std::string>& typedNumber) {
    if (!draft.customerId) throw Error("Customer is required");
    Transaction tx(db);
    const ProposedNumber automatic = generateProposalNumber(db, companyId);
    const std::string typed = typedNumber ? trimmed(*typedNumber) : std::string();
    const bool custom = !typed.empty() && typed != automatic.number;
    if (custom) ensureProposalNumberFree(db, companyId, typed, -1);
    const Totals t = proposalTotals(draft);
    const std::int64_t id = db.insert(
        "INSERT INTO proposals (company_id, proposal_number, proposal_date, valid_until, customer_id, currency, "
        "language, subtotal, discount, tax_rate, tax, total, notes, notes_ar, status) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, 'draft')",
        {companyId, custom ? typed : automatic.number, draft.invoiceDate, dateOrNull(draft.dueDate),
         *draft.customerId, draft.currency, draft.language, t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax,
         t.total, trimmed(draft.notes), trimmed(draft.notesArabic)});
    rewriteItems(db, "proposal_items", "proposal_id", id, draft.items, draft.currency);
    if (!custom)
        db.execute("UPDATE companies SET next_proposal_number = $1, updated_at = datetime('now') WHERE id = $2",
                   {automatic.sequence + 1, companyId});
    tx.commit();
    return id;
}

void updateProposal(Database& db, std::int64_t proposalId, const InvoiceDraft& draft,
                    const std::optional<std::string>& typedNumber) {
    if (!draft.customerId) throw Error("Customer is required");
    Transaction tx(db);
    const Rows stored = db.select("SELECT company_id FROM proposals WHERE id = $1", {proposalId});
    if (stored.empty()) throw Error("Proposal not found");
    const std::string typed = typedNumber ? trimmed(*typedNumber) : std::string();
    if (!typed.empty()) {
        ensureProposalNumberFree(db, stored.front()["company_id"].toInt(), typed, proposalId);
        db.execute("UPDATE proposals SET proposal_number = $1 WHERE id = $2", {typed, proposalId});
    }
    const Totals t = proposalTotals(draft);
    db.execute(
        "UPDATE proposals SET proposal_date = $1, valid_until = $2, customer_id = $3, currency = $4, language = $5, "
        "subtotal = $6, discount = $7, tax_rate = $8, tax = $9, total = $10, notes = $11, notes_ar = $12, "
        "updated_at = datetime('now') WHERE id = $13",
        {draft.invoiceDate, dateOrNull(draft.dueDate), *draft.customerId, draft.currency, draft.language, t.subtotal,
         t.discount, draft.taxRate.value_or(0), t.tax, t.total, trimmed(draft.notes), trimmed(draft.notesArabic),
         proposalId});
    rewriteItems(db, "proposal_items", "proposal_id", proposalId, draft.items, draft.currency);
    tx.commit();
}

void setProposalStatus(Database& db, std::int64_t proposalId, std::string_view status) {
    if (!isStoredProposalStatus(status))
        throw Error("Invalid argument 'status': expected draft, sent, accepted, rejected or converted");
    db.execute("UPDATE proposals SET status = $1, updated_at = datetime('now') WHERE id = $2 AND status != 'converted'",
               {std::string(status), proposalId});
}

void deleteProposal(Database& db, std::int64_t proposalId) {
    Transaction tx(db);
    db.execute("DELETE FROM proposal_items WHERE proposal_id = $1", {proposalId});
    db.execute("DELETE FROM proposals WHERE id = $1", {proposalId});
    tx.commit();
}

std::int64_t convertProposalToInvoice(Database& db, std::int64_t proposalId, const std::string& today) {
    Transaction tx(db);
    const Json proposal = getProposal(db, proposalId);
    if (proposal.is_null()) throw Error("Proposal not found");
    if (proposal["status"] == "converted" && !proposal["invoiceId"].is_null())
        return proposal["invoiceId"].get<std::int64_t>();
    const std::int64_t companyId = proposal["companyId"].get<std::int64_t>();
    const Rows company = db.select("SELECT default_due_days FROM companies WHERE id = $1", {companyId});
    const double dueDays = company.empty() ? 30 : std::trunc(company.front()["default_due_days"].toDouble());

    InvoiceDraft draft;
    draft.quotationNumber = proposal["proposalNumber"].get<std::string>();
    draft.invoiceDate = today;
    draft.dueDate = dueDays > 0 && dueDays < 1.0e7 ? addDays(today, static_cast<std::int64_t>(dueDays)) : "";
    draft.customerId = proposal["customerId"].get<std::int64_t>();
    draft.currency = proposal["currency"].get<std::string>();
    draft.language = proposal["language"].get<std::string>();
    for (const auto& item : proposal["items"])
        draft.items.push_back({item["productId"].is_null() ? std::nullopt
                                                           : std::optional(item["productId"].get<std::int64_t>()),
                               item["description"].get<std::string>(), item["descriptionArabic"].get<std::string>(),
                               numberOrNone(item["quantity"]), numberOrNone(item["unitPrice"])});
    draft.discount = proposal["discount"].get<double>();
    draft.taxRate = proposal["taxRate"].get<double>();
    draft.notes = proposal["notes"].get<std::string>();
    draft.notesArabic = proposal["notesArabic"].get<std::string>();

    const std::int64_t invoiceId = createInvoice(db, draft, companyId, "draft");
    db.execute("UPDATE proposals SET status = 'converted', invoice_id = $1, updated_at = datetime('now') WHERE id = $2",
               {invoiceId, proposalId});
    tx.commit();
    return invoiceId;
}

Json queryProposals(Database& db, const ListQuery& q) {
    // $1 company, $2 today, $3 the search text, $4 the status;
    // $5 and $6 the page's limit and offset.
    std::string where = " WHERE p.company_id = $1";
    if (q.status == "expired") where += " AND " + std::string(expiredCondition);
    else if (q.status == "draft" || q.status == "sent")
        where += " AND p.status = $4 AND NOT " + std::string(expiredCondition);
    else if (isStoredProposalStatus(q.status)) where += " AND p.status = $4";
    else if (!q.status.empty())
        throw Error("Invalid argument 'status': expected draft, sent, accepted, rejected, expired or converted");
    const bool searching = !trimText(q.search).empty();
    if (searching) {
        // Customers are matched once each; the linked invoice is looked up
        // only for the proposals the other texts did not match.
        where += " AND (search_match($3, p.proposal_number) OR p.customer_id IN "
                 "(SELECT id FROM customers WHERE search_match($3, name, name_ar)) OR "
                 "search_match($3, (SELECT invoice_number FROM invoices WHERE id = p.invoice_id)))";
    }
    const Params params = {q.companyId, q.today, q.search, q.status};
    const std::int64_t total = db.select("SELECT COUNT(*) AS n FROM proposals p" + where, params).front()["n"].toInt();
    const std::int64_t totalAll =
        q.status.empty() && !searching
            ? total
            : db.select("SELECT COUNT(*) AS n FROM proposals WHERE company_id = $1", {q.companyId}).front()["n"].toInt();
    const ListPage page = pageWindow(total, q.page, q.pageSize);
    Json rows = Json::array();
    if (total > 0) {
        const Params pageParams = {q.companyId, q.today, q.search, q.status, page.pageSize, page.offset};
        for (const auto& row : db.select(std::string(baseQuery) + where +
                                             " ORDER BY p.proposal_date DESC, p.id DESC LIMIT $5 OFFSET $6",
                                         pageParams)) {
            Json proposal = proposalFromRow(row, true);
            proposal["effective"] =
                effectiveProposalStatus(row["status"].toText(), row["valid_until"].toText(), q.today);
            rows.push_back(std::move(proposal));
        }
    }
    return listResult(std::move(rows), total, totalAll, page);
}

}  // namespace tallyvane
