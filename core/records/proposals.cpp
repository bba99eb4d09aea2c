/*
 * Implements proposals by filling in a DocumentKind descriptor, proposalKind, which the shared
 * document functions use for tables, columns, numbering, status filtering and search. The
 * functions here add only what is specific to proposals: the insert and update statements, the
 * status rules, and conversion into an invoice. Conversion reads the proposal through getProposal,
 * builds an InvoiceDraft from it and calls createInvoice inside the same transaction as the status
 * and link update.
 */
#include "records/proposals.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/document_kind.h"
#include "records/money.h"
#include "records/references.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// Maps one row of proposalKind.baseQuery to a Proposal; withNames adds the customer names from the
// same joined row.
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
    if (withNames) addCustomerNames(j, r);
    return j;
}

// Compares valid_until with today as text, which orders them by date only while both are in the
// same year-month-day form.
std::string effectiveOfRow(const Row& row, std::string_view today) {
    return effectiveProposalStatus(row["status"].toText(), row["valid_until"].toText(), today);
}

// derivedCondition must agree with effectiveProposalStatus: draft or sent, a non-empty
// valid-until, and that date earlier than the bound date. A change to one needs the same change in
// the other, or the status filter and the shown status will disagree.
constexpr DocumentKind proposalKind = {
    .table = "proposals",
    .alias = "p",
    .baseQuery = "SELECT p.*, c.name AS customer_name, c.name_ar AS customer_name_ar, i.invoice_number AS "
                 "invoice_number FROM proposals p LEFT JOIN customers c ON c.id = p.customer_id LEFT JOIN invoices i "
                 "ON i.id = p.invoice_id",
    .dateColumn = "proposal_date",
    .orderIndex = "idx_proposals_company_order",
    .numberColumn = "proposal_number",
    .prefixColumn = "proposal_prefix",
    .lengthColumn = "invoice_number_length",  // one length setting serves both kinds
    .nextNumberColumn = "next_proposal_number",
    .numberScope = NumberScope::SameCompany,
    .itemTable = "proposal_items",
    .itemOwnerColumn = "proposal_id",
    .fromRow = proposalFromRow,
    .isStoredStatus = isStoredProposalStatus,
    // Expired as effectiveProposalStatus derives it.
    .derivedStatus = "expired",
    .derivedFrom = {"draft", "sent"},
    // A valid-until date is a non-empty text (never null here, so that NOT of
    // the condition is true or false); written as a range so that an index on
    // the status and the date finds the rows.
    .derivedCondition = "(p.status IN ('draft', 'sent') AND p.valid_until IS NOT NULL AND p.valid_until > '' AND "
                        "p.valid_until < $2)",
    .unknownStatusMessage =
        "Invalid argument 'status': expected draft, sent, accepted, rejected, expired or converted",
    // Customers are matched once each; the linked invoice is looked up only
    // for the proposals the other texts did not match.
    .searchCondition = "(search_match($3, p.proposal_number) OR p.customer_id IN "
                       "(SELECT id FROM customers WHERE search_match($3, name, name_ar)) OR "
                       "search_match($3, (SELECT invoice_number FROM invoices WHERE id = p.invoice_id)))",
    .indexedSearchCondition = "",
    .keptCount = nullptr,
    .effectiveStatus = effectiveOfRow,
};

// A null or non-numeric quantity or price becomes nullopt, so the invoice draft sees it as missing
// rather than as 0.
std::optional<double> numberOrNone(const Json& v) {
    return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
}

}  // namespace

bool isStoredProposalStatus(std::string_view s) {
    return s == "draft" || s == "sent" || s == "accepted" || s == "rejected" || s == "converted";
}

std::string effectiveProposalStatus(std::string_view status, std::string_view validUntil, std::string_view today) {
    // Only draft and sent proposals expire; an accepted or rejected proposal past its date keeps
    // its status, and an empty valid-until never expires.
    if ((status == "draft" || status == "sent") && !validUntil.empty() && validUntil < today) return "expired";
    return std::string(status);
}

Json listProposals(Database& db, std::int64_t companyId) { return listDocuments(db, proposalKind, companyId); }

Json getProposal(Database& db, std::int64_t proposalId) { return getDocument(db, proposalKind, proposalId); }

ProposedNumber generateProposalNumber(Database& db, std::int64_t companyId) {
    return proposeDocumentNumber(db, proposalKind, companyId);
}

std::int64_t createProposal(Database& db, const InvoiceDraft& draft, std::int64_t companyId,
                            const std::optional<std::string>& typedNumber) {
    // createDocument picks the number and computes the Totals; the lambda writes only the header
    // row. The draft's invoiceDate becomes proposal_date and its dueDate becomes valid_until.
    return createDocument(
        db, proposalKind, draft, companyId, typedNumber, [&](const std::string& number, const Totals& t) {
            return db.insert(
                "INSERT INTO proposals (company_id, proposal_number, proposal_date, valid_until, customer_id, "
                "currency, language, subtotal, discount, tax_rate, tax, total, notes, notes_ar, status) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, 'draft')",
                {companyId, number, draft.invoiceDate, dateOrNull(draft.dueDate), *draft.customerId, draft.currency,
                 draft.language, t.subtotal, t.discount, draft.taxRate.value_or(0), t.tax, t.total,
                 trimmed(draft.notes), trimmed(draft.notesArabic)});
        });
}

void updateProposal(Database& db, std::int64_t proposalId, const InvoiceDraft& draft,
                    const std::optional<std::string>& typedNumber) {
    // Checked before the transaction and before any lookup, so the dereferences of customerId
    // below always have a value.
    if (!draft.customerId) throw Error("Customer is required");
    Transaction tx(db);
    // The proposal is looked up before a typed number is checked.
    const Rows stored = db.select("SELECT company_id FROM proposals WHERE id = $1", {proposalId});
    if (stored.empty()) throw Error("Proposal not found");
    requireOwnRecord(db, Referenced::customer, *draft.customerId, "draft.customerId",
                     stored.front()["company_id"].toInt());
    const std::string typed = typedNumberOf(typedNumber);
    // An empty typed number keeps the current number; renumbering runs before the header update,
    // so a "numberInUse" failure stops the rewrite.
    if (!typed.empty()) renumberDocument(db, proposalKind, proposalId, typed);
    const Totals t = draftTotals(draft, 0.0);
    // Neither status nor company_id is written, so both stay as stored; only updated_at is
    // refreshed.
    db.execute(
        "UPDATE proposals SET proposal_date = $1, valid_until = $2, customer_id = $3, currency = $4, language = $5, "
        "subtotal = $6, discount = $7, tax_rate = $8, tax = $9, total = $10, notes = $11, notes_ar = $12, "
        "updated_at = datetime('now') WHERE id = $13",
        {draft.invoiceDate, dateOrNull(draft.dueDate), *draft.customerId, draft.currency, draft.language, t.subtotal,
         t.discount, draft.taxRate.value_or(0), t.tax, t.total, trimmed(draft.notes), trimmed(draft.notesArabic),
         proposalId});
    // The lines are rewritten after the header, inside the same transaction.
    writeItems(db, proposalKind, proposalId, draft);
    tx.commit();
}

void setProposalStatus(Database& db, std::int64_t proposalId, std::string_view status) {
    // "expired" is refused because it is only ever derived. Storing "converted" by hand is
    // accepted; with no invoice_id, convertProposalToInvoice still converts such a proposal.
    if (!isStoredProposalStatus(status))
        throw Error("Invalid argument 'status': expected draft, sent, accepted, rejected or converted");
    // A converted proposal or a missing id matches no row, so the call does nothing and reports
    // nothing.
    db.execute("UPDATE proposals SET status = $1, updated_at = datetime('now') WHERE id = $2 AND status != 'converted'",
               {std::string(status), proposalId});
}

void deleteProposal(Database& db, std::int64_t proposalId) {
    Transaction tx(db);
    // Lines are deleted before the header, so no proposal_items row is left pointing at a missing
    // proposal; no invoice is touched.
    db.execute("DELETE FROM proposal_items WHERE proposal_id = $1", {proposalId});
    db.execute("DELETE FROM proposals WHERE id = $1", {proposalId});
    tx.commit();
}

std::int64_t convertProposalToInvoice(Database& db, std::int64_t proposalId, const std::string& today) {
    Transaction tx(db);
    const Json proposal = getProposal(db, proposalId);
    if (proposal.is_null()) throw Error("Proposal not found");
    // A repeated conversion returns the linked invoice. The invoiceId test means a proposal marked
    // converted with no link is converted again.
    if (proposal["status"] == "converted" && !proposal["invoiceId"].is_null())
        return proposal["invoiceId"].get<std::int64_t>();
    const std::int64_t companyId = proposal["companyId"].get<std::int64_t>();
    const Rows company = db.select("SELECT default_due_days FROM companies WHERE id = $1", {companyId});
    // With no company row the default is 30 days; trunc drops a fraction, so 14.9 becomes 14.
    const double dueDays = company.empty() ? 30 : std::trunc(company.front()["default_due_days"].toDouble());

    InvoiceDraft draft;
    // The invoice keeps the proposal's number as its quotation number.
    draft.quotationNumber = proposal["proposalNumber"].get<std::string>();
    draft.invoiceDate = today;
    // Example: 30 days gives addDays(today, 30). Zero, negative values and anything from 1e7 up
    // leave the due date empty.
    draft.dueDate = dueDays > 0 && dueDays < 1.0e7 ? addDays(today, static_cast<std::int64_t>(dueDays)) : "";
    draft.customerId = proposal["customerId"].get<std::int64_t>();
    draft.currency = proposal["currency"].get<std::string>();
    draft.language = proposal["language"].get<std::string>();
    // Lines are copied in the order getProposal returns them; a null productId stays unlinked.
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
    // The link is written after createInvoice, because the invoice's id only exists then.
    db.execute("UPDATE proposals SET status = 'converted', invoice_id = $1, updated_at = datetime('now') WHERE id = $2",
               {invoiceId, proposalId});
    tx.commit();
    return invoiceId;
}

Json queryProposals(Database& db, const ListQuery& q) { return queryDocuments(db, proposalKind, q); }

}  // namespace tallyvane
