#pragma once
// What invoices and proposals share: the draft the editor hands over, the
// rewrite of a document's lines, and the mapping of stored rows that both
// kinds of document read back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"
#include "storage/value.h"

namespace tallyvane {

class Database;

struct DraftItem {
    std::optional<std::int64_t> productId;
    std::string description;
    std::string descriptionArabic;
    std::optional<double> quantity;  // absent counts as 0
    std::optional<double> unitPrice;
};

// The document being written in the editor. For a proposal `invoiceDate` is
// the proposal date, `dueDate` the valid-until date, and `quotationNumber`
// is ignored.
struct InvoiceDraft {
    std::string quotationNumber;
    std::string invoiceDate;
    std::string dueDate;  // empty: none
    std::optional<std::int64_t> customerId;
    std::string currency = "IQD";
    std::string language = "en";
    std::vector<DraftItem> items;
    std::optional<double> discount;
    std::optional<double> taxRate;
    std::string notes;
    std::string notesArabic;
};

// `text` without leading and trailing white space, as the interface trims it.
std::string trimmed(std::string_view text);

// Fails with a clear message when a computed amount overflowed to infinity:
// such a figure cannot be stored or shown.
void requireFiniteAmounts(std::initializer_list<double> amounts);

// Replaces the lines of one document: `table` is "invoice_items" or
// "proposal_items", `ownerColumn` "invoice_id" or "proposal_id". Lines keep
// the draft's order as positions 0, 1, 2, ...; texts are trimmed; each line's
// total is lineTotal in the document's currency.
// A line's product must be one of `companyId`'s.
void rewriteItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId,
                  std::int64_t companyId, const std::vector<DraftItem>& items, std::string_view currency);

// The stored lines of one document in their order, as InvoiceItem records.
Json readItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId);

// The Customer record with that id, or null (getCustomer of the parties).
Json readCustomer(Database& db, std::int64_t customerId);

// Cell conversions shared by the record mappers.
Json idOrNull(const Value& v);
Json textOrNull(const Value& v);  // NULL and "" read as null

}  // namespace tallyvane
