#include "records/documents.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/money.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// The code point starting at `at` and its length in bytes; invalid UTF-8
// reads as one byte that is never white space.
char32_t codePointAt(std::string_view s, std::size_t at, std::size_t& width) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > s.size()) {
        width = 1;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) {
            width = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    width = n;
    return cp;
}

// White space and line terminators as JS's String.prototype.trim knows them.
bool isJsSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string trimmed(std::string_view text) {
    std::size_t begin = 0, width = 0;
    while (begin < text.size() && isJsSpace(codePointAt(text, begin, width))) begin += width;
    std::size_t end = begin, at = begin;
    while (at < text.size()) {
        const bool space = isJsSpace(codePointAt(text, at, width));
        at += width;
        if (!space) end = at;
    }
    return std::string(text.substr(begin, end - begin));
}

void requireFiniteAmounts(std::initializer_list<double> amounts) {
    for (const double a : amounts)
        if (!std::isfinite(a)) throw Error("The amounts are too large to be stored");
}

void rewriteItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId,
                  const std::vector<DraftItem>& items, std::string_view currency) {
    const std::string t(table), owner(ownerColumn);
    db.execute("DELETE FROM " + t + " WHERE " + owner + " = $1", {ownerId});
    const std::string insert = "INSERT INTO " + t + " (" + owner +
                               ", product_id, position, description, description_ar, quantity, unit_price, total)"
                               " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
    std::int64_t position = 0;
    for (const auto& item : items) {
        const double total = lineTotal(item.quantity, item.unitPrice, currency);
        requireFiniteAmounts({total});
        db.insert(insert, {ownerId, item.productId ? Value(*item.productId) : Value(), position++,
                           trimmed(item.description), trimmed(item.descriptionArabic), item.quantity.value_or(0),
                           item.unitPrice.value_or(0), total});
    }
}

Json readItems(Database& db, std::string_view table, std::string_view ownerColumn, std::int64_t ownerId) {
    Json items = Json::array();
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
    const Rows rows = db.select("SELECT * FROM customers WHERE id = $1", {customerId});
    if (rows.empty()) return nullptr;
    const Row& r = rows.front();
    return {{"id", r["id"].toInt()},
            {"name", r["name"].toText()},
            {"nameArabic", r["name_ar"].toText()},
            {"email", r["email"].toText()},
            {"phone", r["phone"].toText()},
            {"address", r["address"].toText()},
            {"addressArabic", r["address_ar"].toText()},
            {"taxNumber", r["tax_number"].toText()},
            {"notes", r["notes"].toText()},
            {"createdAt", r["created_at"].toText()}};
}

Json idOrNull(const Value& v) { return v.isNull() ? Json(nullptr) : Json(v.toInt()); }

Json textOrNull(const Value& v) {
    if (v.isNull()) return nullptr;
    std::string text = v.toText();
    return text.empty() ? Json(nullptr) : Json(std::move(text));
}

}  // namespace tallyvane
