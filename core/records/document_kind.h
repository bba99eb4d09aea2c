#pragma once
// How an invoice or a proposal is stored, told once per kind, and the steps
// both kinds take alike on that description: the list, reading one back,
// numbering, renumbering, creating, and the list screen's page. Only
// invoices.cpp and proposals.cpp include this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"
#include "records/documents.h"
#include "records/invoices.h"
#include "records/money.h"

namespace tallyvane {

class Database;
class Row;

// Which other documents a number must not collide with.
enum class NumberScope {
    AllCompanies,  // invoice numbers: one series across the whole table
    SameCompany,   // proposal numbers: each company keeps its own
};

struct DocumentKind {
    std::string_view table;  // "invoices"
    // How baseQuery, the status condition and the search condition name the table.
    std::string_view alias;
    // SELECT <alias>.*, customer_name and customer_name_ar (and what else the
    // kind joins) FROM <table> <alias> ...; no WHERE.
    std::string_view baseQuery;
    std::string_view dateColumn;  // lists show the latest first, higher id first on one date
    // The index holding the company's records in list order with the status
    // filter's and the search's columns.
    std::string_view orderIndex;

    // Numbering: the stored number and the company's prefix, length and counter.
    std::string_view numberColumn;
    std::string_view prefixColumn;
    std::string_view lengthColumn;
    std::string_view nextNumberColumn;
    NumberScope numberScope;

    std::string_view itemTable;
    std::string_view itemOwnerColumn;

    // The record of a row of baseQuery; customer names only when `withNames`.
    Json (*fromRow)(const Row& row, bool withNames);

    // The list screen's status filter: the statuses the database stores, one
    // status derived from two of them by a condition ($2 is today), and the
    // message for any other status.
    bool (*isStoredStatus)(std::string_view status);
    std::string_view derivedStatus;
    std::string_view derivedFrom[2];
    std::string_view derivedCondition;
    std::string_view unknownStatusMessage;
    // The search of the list screen; $3 is the search text.
    std::string_view searchCondition;
    // The same search through trigram indexes, for a search text of at least
    // three characters ($7 is the text as an index phrase): it gives the
    // matching ids, so that the company's other rows are never read. Empty
    // where the kind has no such index.
    std::string_view indexedSearchCondition;
    // The number of the company's records with the stored or derived `status`
    // (all of them when empty) on `today`, from figures kept beside the
    // records; nullptr where the kind keeps none and they are counted.
    std::int64_t (*keptCount)(Database& db, std::int64_t companyId, std::string_view status,
                              const std::string& today);
    // The status a row of baseQuery shows on `today`.
    std::string (*effectiveStatus)(const Row& row, std::string_view today);
};

// Adds customerName and customerNameArabic from a row of a baseQuery.
void addCustomerNames(Json& record, const Row& row);

// Records of one company with the customer names, latest date first.
Json listDocuments(Database& db, const DocumentKind& kind, std::int64_t companyId);

// One record with `items` and `customer` (or null); null when there is none.
Json getDocument(Database& db, const DocumentKind& kind, std::int64_t id);

// The company's next automatic number: its counter (at least 1), formatted,
// moved past every number already taken in the kind's scope (exact
// comparison). Does not change the counter. Fails with "Company not found".
ProposedNumber proposeDocumentNumber(Database& db, const DocumentKind& kind, std::int64_t companyId);

// The typed number as used: trimmed; empty when none was typed.
std::string typedNumberOf(const std::optional<std::string>& typedNumber);

// Gives the document `number`; fails with "numberInUse" when another
// document of its scope (another one of its company, for per-company
// numbers) holds it in any ASCII letter case.
void renumberDocument(Database& db, const DocumentKind& kind, std::int64_t id, const std::string& number);

// The draft's totals with `paid` already received; fails when the subtotal,
// tax or total is too large to store.
Totals draftTotals(const InvoiceDraft& draft, double paid);

// A date column's value: NULL for an empty date.
Value dateOrNull(const std::string& date);

// Replaces the document's lines with the draft's.
void writeItems(Database& db, const DocumentKind& kind, std::int64_t id, const InvoiceDraft& draft);

// Stores the header row with the number and totals given; returns its id.
using InsertHeader = std::function<std::int64_t(const std::string& number, const Totals& totals)>;

// Creates a document in one transaction: the automatic number, or a typed
// one that differs from it and must be free (the counter is then left
// alone); the header through `insertHeader`; the lines; and the counter moved
// past the automatic number. Fails with "Customer is required", "Company not
// found", "numberInUse" or the engine's message; nothing is written then.
std::int64_t createDocument(Database& db, const DocumentKind& kind, const InvoiceDraft& draft,
                            std::int64_t companyId, const std::optional<std::string>& typedNumber,
                            const InsertHeader& insertHeader);

// One page of the list screen: the company's records after the search and the
// status filter (the effective status, the derived one included), each with
// `effective`. {rows, total, totalAll, page, pageCount}. Fails on an unknown
// status.
Json queryDocuments(Database& db, const DocumentKind& kind, const ListQuery& query);

}  // namespace tallyvane
