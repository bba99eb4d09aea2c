/*
 * Shared helpers that invoices and proposals use for a document's lines and for mapping stored
 * cells to JSON. rewriteItems replaces the lines of one document, checking each product against
 * the company and each line total for overflow. readItems reads them back in the same order, and
 * idOrNull and textOrNull turn NULL cells into JSON null for the record mappers.
 */
#include "records/documents.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/money.h"
#include "records/parties.h"
#include "records/references.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
std::string trimmed(std::string_view text) { return std::string(trimText(text)); }

// Checks each amount in turn and throws on the first infinite or NaN value; an empty list passes.
void requireFiniteAmounts(std::initializer_list<double> amounts) {
    for (const double a : amounts)
        if (!std::isfinite(a)) throw Error("The amounts are too large to be stored");
}

void rewriteItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId,
                  std::int64_t companyId, const std::vector<DraftItem>& items, std::string_view currency) {
    const std::string t(table), owner(ownerColumn);
    // Deleting first makes this a full replacement: an empty items list leaves the document with
    // no lines.
    db.execute("DELETE FROM " + t + " WHERE " + owner + " = $1", {ownerId});
    const std::string insert = "INSERT INTO " + t + " (" + owner +
                               ", product_id, position, description, description_ar, quantity, unit_price, total)"
                               " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
    // Counts draft lines from 0, so the product error also names the failing line, e.g.
    // "draft.items[2].productId" for the third line.
    std::int64_t position = 0;
    for (const auto& item : items) {
        if (item.productId)
            requireOwnRecord(db, Referenced::product, *item.productId,
                             "draft.items[" + std::to_string(position) + "].productId", companyId);
        // The total is checked before the insert; an absent quantity or price is stored as 0.
        const double total = lineTotal(item.quantity, item.unitPrice, currency);
        requireFiniteAmounts({total});
        db.insert(insert, {ownerId, item.productId ? Value(*item.productId) : Value(), position++,
                           trimmed(item.description), trimmed(item.descriptionArabic), item.quantity.value_or(0),
                           item.unitPrice.value_or(0), total});
    }
}

Json readItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId) {
    Json items = Json::array();
    // The id breaks ties between lines that share a position.
    const std::string sql = "SELECT * FROM " + std::string(table) + " WHERE " + std::string(ownerColumn) +
                            " = $1 ORDER BY position, id";
    for (const auto& row : db.select(sql, {ownerId})) {
        items.push_back({{"id", row["id"].toInt()},
                         {"productId", idOrNull(row["product_id"])},
                         {"description", row["description"].toText()},
                         {"descriptionArabic", row["description_ar"].toText()},
                         {"quantity", row["quantity"].toDouble()},
                         {"unitPrice", row["unit_price"].toDouble()},
                         {"total", row["total"].toDouble()}});
    }
    return items;
}

Json readCustomer(Database& db, std::int64_t customerId) {
    if (auto customer = getCustomer(db, customerId)) return std::move(*customer);
    return nullptr;
}

Json idOrNull(const Value& v) { return v.isNull() ? Json(nullptr) : Json(v.toInt()); }

// An empty text also reads as null, so a due date stored as NULL or as "" comes back the same way.
Json textOrNull(const Value& v) {
    if (v.isNull()) return nullptr;
    std::string text = v.toText();
    return text.empty() ? Json(nullptr) : Json(std::move(text));
}

}  // namespace tallyvane
