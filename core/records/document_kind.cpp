#include "records/document_kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "error.h"
#include "records/list_query.h"
#include "records/references.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

std::string newestFirst(const DocumentKind& k) {
    const std::string a(k.alias);
    return " ORDER BY " + a + "." + std::string(k.dateColumn) + " DESC, " + a + ".id DESC";
}

// A counter as stored: whole, at least 1, and small enough to stay exact.
std::int64_t sequenceFrom(const Value& stored) {
    const double n = std::trunc(stored.toDouble());
    return std::isfinite(n) && n >= 1 ? static_cast<std::int64_t>(std::min(n, 9.0e15)) : 1;
}

// The documents holding $1 as their number in any ASCII letter case.
std::string takenInAnyCase(const DocumentKind& k) {
    return "SELECT id FROM " + std::string(k.table) + " WHERE lower(" + std::string(k.numberColumn) + ") = lower($1)";
}

// Fails with "numberInUse" when a document of the kind's scope holds `number`
// in any letter case, for a new document of `companyId`.
void ensureNumberFree(Database& db, const DocumentKind& k, std::int64_t companyId, const std::string& number) {
    const Rows holders = k.numberScope == NumberScope::SameCompany
                             ? db.select(takenInAnyCase(k) + " AND company_id = $2", {number, companyId})
                             : db.select(takenInAnyCase(k), {number});
    if (!holders.empty()) throw Error("numberInUse");
}

// Characters, not bytes, of a UTF-8 text.
std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The search text as one phrase of the index's query language: the text
// itself, whatever quotes or operators it holds.
std::string indexPhrase(std::string_view text) {
    std::string phrase = "\"";
    for (const char c : text) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
    return phrase + "\"";
}

}  // namespace

void addCustomerNames(Json& record, const Row& row) {
    record["customerName"] = row["customer_name"].toText();
    record["customerNameArabic"] = row["customer_name_ar"].toText();
}

Json listDocuments(Database& db, const DocumentKind& k, std::int64_t companyId) {
    Json list = Json::array();
    const std::string sql =
        std::string(k.baseQuery) + " WHERE " + std::string(k.alias) + ".company_id = $1" + newestFirst(k);
    for (const auto& row : db.select(sql, {companyId})) list.push_back(k.fromRow(row, true));
    return list;
}

Json getDocument(Database& db, const DocumentKind& k, std::int64_t id) {
    const Rows rows = db.select(std::string(k.baseQuery) + " WHERE " + std::string(k.alias) + ".id = $1", {id});
    if (rows.empty()) return nullptr;
    Json document = k.fromRow(rows.front(), false);
    document["items"] = readItems(db, k.itemTable, k.itemOwnerColumn, id);
    document["customer"] = readCustomer(db, rows.front()["customer_id"].toInt());
    return document;
}

ProposedNumber proposeDocumentNumber(Database& db, const DocumentKind& k, std::int64_t companyId) {
    const std::string prefixColumn(k.prefixColumn), lengthColumn(k.lengthColumn), nextColumn(k.nextNumberColumn);
    const Rows company = db.select(
        "SELECT " + prefixColumn + ", " + lengthColumn + ", " + nextColumn + " FROM companies WHERE id = $1",
        {companyId});
    if (company.empty()) throw Error("Company not found");
    const std::string prefix = company.front()[prefixColumn].toText();
    const double length = company.front()[lengthColumn].toDouble();
    ProposedNumber p;
    p.sequence = sequenceFrom(company.front()[nextColumn]);
    p.number = formatDocumentNumber(prefix, static_cast<double>(p.sequence), length);
    const std::string taken = "SELECT id FROM " + std::string(k.table) + " WHERE " + std::string(k.numberColumn) +
                              " = $1" + (k.numberScope == NumberScope::SameCompany ? " AND company_id = $2" : "");
    const auto isTaken = [&](const std::string& number) {
        return !(k.numberScope == NumberScope::SameCompany ? db.select(taken, {number, companyId})
                                                           : db.select(taken, {number}))
                    .empty();
    };
    while (isTaken(p.number)) p.number = formatDocumentNumber(prefix, static_cast<double>(++p.sequence), length);
    return p;
}

std::string typedNumberOf(const std::optional<std::string>& typedNumber) {
    return typedNumber ? trimmed(*typedNumber) : std::string();
}

void renumberDocument(Database& db, const DocumentKind& k, std::int64_t id, const std::string& number) {
    // Where numbers are per company, the company is the document's own.
    const std::string sql =
        takenInAnyCase(k) + " AND id != $2" +
        (k.numberScope == NumberScope::SameCompany
             ? " AND company_id = (SELECT company_id FROM " + std::string(k.table) + " WHERE id = $2)"
             : "");
    if (!db.select(sql, {number, id}).empty()) throw Error("numberInUse");
    db.execute("UPDATE " + std::string(k.table) + " SET " + std::string(k.numberColumn) + " = $1 WHERE id = $2",
               {number, id});
}

Totals draftTotals(const InvoiceDraft& draft, double paid) {
    std::vector<TotalsLine> lines;
    lines.reserve(draft.items.size());
    for (const auto& item : draft.items) lines.push_back({item.quantity, item.unitPrice});
    const Totals t = computeTotals(lines, draft.discount, draft.taxRate, paid, draft.currency);
    requireFiniteAmounts({t.subtotal, t.tax, t.total});
    return t;
}

Value dateOrNull(const std::string& date) { return date.empty() ? Value() : Value(date); }

void writeItems(Database& db, const DocumentKind& k, std::int64_t id, const InvoiceDraft& draft) {
    const std::int64_t companyId =
        db.select("SELECT company_id FROM " + std::string(k.table) + " WHERE id = $1", {id}).front()["company_id"].toInt();
    rewriteItems(db, k.itemTable, k.itemOwnerColumn, id, companyId, draft.items, draft.currency);
}

std::int64_t createDocument(Database& db, const DocumentKind& k, const InvoiceDraft& draft,
                            std::int64_t companyId, const std::optional<std::string>& typedNumber,
                            const InsertHeader& insertHeader) {
    if (!draft.customerId) throw Error("Customer is required");
    Transaction tx(db);
    const ProposedNumber automatic = proposeDocumentNumber(db, k, companyId);  // fails for a missing company
    requireOwnRecord(db, Referenced::customer, *draft.customerId, "draft.customerId", companyId);
    const std::string typed = typedNumberOf(typedNumber);
    const bool custom = !typed.empty() && typed != automatic.number;
    if (custom) ensureNumberFree(db, k, companyId, typed);
    const std::int64_t id = insertHeader(custom ? typed : automatic.number, draftTotals(draft, 0.0));
    writeItems(db, k, id, draft);
    if (!custom)
        db.execute("UPDATE companies SET " + std::string(k.nextNumberColumn) +
                       " = $1, updated_at = datetime('now') WHERE id = $2",
                   {automatic.sequence + 1, companyId});
    tx.commit();
    return id;
}

Json queryDocuments(Database& db, const DocumentKind& k, const ListQuery& q) {
    // $1 company, $2 today, $3 the search text, $4 the status;
    // $5 and $6 the page's limit and offset.
    const std::string a(k.alias), table(k.table), derived(k.derivedCondition);
    const std::string searchText(trimText(q.search));
    const bool searching = !searchText.empty();
    // Trigrams need three characters; a shorter search matches so much of
    // the list that reading it through is as quick.
    const bool indexed = searching && !k.indexedSearchCondition.empty() && codePointCount(searchText) >= 3;
    // Through the index the matches lead; the company is then checked per
    // match rather than used to walk the company's rows.
    std::string where = indexed ? " WHERE +" + a + ".company_id = $1" : " WHERE " + a + ".company_id = $1";
    if (q.status == k.derivedStatus) where += " AND " + derived;
    else if (q.status == k.derivedFrom[0] || q.status == k.derivedFrom[1])
        where += " AND " + a + ".status = $4 AND NOT " + derived;
    else if (k.isStoredStatus(q.status)) where += " AND " + a + ".status = $4";
    else if (!q.status.empty()) throw Error(std::string(k.unknownStatusMessage));
    if (searching) where += " AND " + std::string(indexed ? k.indexedSearchCondition : k.searchCondition);
    const Value phrase = indexed ? Value(indexPhrase(searchText)) : Value();
    const Params params = {q.companyId, q.today, q.search, q.status, Value(), Value(), phrase};
    const auto count = [&](const std::string& condition, std::string_view status) {
        return k.keptCount ? k.keptCount(db, q.companyId, status, q.today)
                           : db.select("SELECT COUNT(*) AS n FROM " + table + " " + a + condition, params).front()["n"].toInt();
    };
    const std::int64_t total =
        searching ? db.select("SELECT COUNT(*) AS n FROM " + table + " " + a + where, params).front()["n"].toInt()
                  : count(where, q.status);
    const std::int64_t totalAll =
        q.status.empty() && !searching ? total : count(" WHERE " + a + ".company_id = $1", "");
    const ListPage page = pageWindow(total, q.page, q.pageSize);
    Json rows = Json::array();
    if (total > 0) {
        // The page's ids come from the list index alone, counted from the
        // nearer end of the list, so that the last page costs what the first
        // does; only the page's own rows are then read from the table.
        const std::int64_t shown = std::min(page.pageSize, total - page.offset);
        const bool fromEnd = !indexed && page.offset > total - page.offset - shown;
        const std::string date = a + "." + std::string(k.dateColumn), id = a + ".id";
        const std::string walk = fromEnd ? " ORDER BY " + date + " ASC, " + id + " ASC"
                                         : " ORDER BY " + date + " DESC, " + id + " DESC";
        // Named, since a status filter would otherwise lead the planner to the
        // status index and a sort of every row of that status.
        // Through the search index the matches are put in order instead.
        const std::string ids = "SELECT " + id + " FROM " + table + " " + a +
                                (indexed ? "" : " INDEXED BY " + std::string(k.orderIndex)) + where + walk +
                                " LIMIT $5 OFFSET $6";
        const std::int64_t skipped = fromEnd ? total - page.offset - shown : page.offset;
        const Params pageParams = {q.companyId, q.today, q.search, q.status, shown, skipped, phrase};
        const std::string sql = std::string(k.baseQuery) + " WHERE " + id + " IN (" + ids + ")" + newestFirst(k);
        for (const auto& row : db.select(sql, pageParams)) {
            Json document = k.fromRow(row, true);
            document["effective"] = k.effectiveStatus(row, q.today);
            rows.push_back(std::move(document));
        }
    }
    return listResult(std::move(rows), total, totalAll, page);
}

}  // namespace tallyvane
