/*
 * Turns the JSON arguments of invoice and proposal operations into an InvoiceDraft or a ListQuery,
 * checking each member before it is used. Small local readers look a member up, treat absent and
 * null alike, and call badArgument with the member named as owner.key when its type is wrong.
 * draftFromJson combines them item by item and refuses unknown members through Args::allowOnly.
 */
#include "api/draft_args.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "api/args.h"
#include "error.h"
#include "records/money.h"

namespace tallyvane {
namespace {

// Gives null both for an absent key and for an explicit JSON null, so every reader below treats
// the two alike.
const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Absent or null throws the "Missing argument" error; a value of the wrong type goes through
// badArgument instead.
std::string requiredText(const Json& object, const std::string& owner, const char* key) {
    const Json* v = member(object, key);
    if (!v) throw Error("Missing argument '" + owner + "." + key + "' (a text)");
    if (!v->is_string()) badArgument(owner + "." + key, "a text");
    return v->get<std::string>();
}

// Absent or null reads as the empty string, so the result cannot tell an absent member from an
// empty one.
std::string optionalText(const Json& object, const std::string& owner, const char* key) {
    const Json* v = member(object, key);
    if (!v) return {};
    if (!v->is_string()) badArgument(owner + "." + key, "a text");
    return v->get<std::string>();
}

// Infinite and NaN values are refused; is_number is tested first so that get<double> is reached
// only for numbers.
std::optional<double> optionalNumber(const Json& object, const std::string& owner, const char* key) {
    const Json* v = member(object, key);
    if (!v) return std::nullopt;
    if (!v->is_number() || !std::isfinite(v->get<double>())) badArgument(owner + "." + key, "a finite number");
    return v->get<double>();
}

// Accepts an integer, or a float with no fraction and a size below 9.0e15: 42.0 gives 42, while
// 42.5 and 1e16 are refused.
std::optional<std::int64_t> optionalId(const Json& object, const std::string& owner, const char* key) {
    const Json* v = member(object, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
    }
    badArgument(owner + "." + key, "an integer");
}

}  // namespace

InvoiceDraft draftFromJson(const Json& json, const std::string& name) {
    if (!json.is_object()) badArgument(name, "an object");
    // Unknown members are refused before any member is read, so a misspelt member fails even when
    // everything else is valid.
    Args(json, name).allowOnly({"quotationNumber", "invoiceDate", "dueDate", "customerId", "currency", "language",
                                "items", "discount", "taxRate", "notes", "notesArabic"});
    InvoiceDraft d;
    d.quotationNumber = optionalText(json, name, "quotationNumber");
    d.invoiceDate = requiredText(json, name, "invoiceDate");
    if (!isCalendarDate(d.invoiceDate)) badArgument(name + ".invoiceDate", "a date YYYY-MM-DD");
    d.dueDate = optionalText(json, name, "dueDate");
    // An empty due date is allowed; a non-empty one must be a calendar date.
    if (!d.dueDate.empty() && !isCalendarDate(d.dueDate)) badArgument(name + ".dueDate", "a date YYYY-MM-DD or empty");
    d.customerId = optionalId(json, name, "customerId");
    d.currency = requiredText(json, name, "currency");
    d.language = requiredText(json, name, "language");
    if (d.language != "en" && d.language != "ar" && d.language != "bilingual")
        badArgument(name + ".language", "en, ar or bilingual");
    const Json* items = member(json, "items");
    if (!items) throw Error("Missing argument '" + name + ".items' (a list)");
    if (!items->is_array()) badArgument(name + ".items", "a list");
    // Items are read in order, and the first bad one throws, naming its index.
    for (std::size_t i = 0; i < items->size(); ++i) {
        const Json& item = (*items)[i];
        const std::string owner = name + ".items[" + std::to_string(i) + "]";
        if (!item.is_object()) badArgument(owner, "an object");
        // `key` is the editor's own name for a line: sent, never stored.
        Args(item, owner).allowOnly({"key", "productId", "description", "descriptionArabic", "quantity", "unitPrice"});
        // All item fields are optional here; quantity and unit price stay std::nullopt when absent
        // or null.
        d.items.push_back({optionalId(item, owner, "productId"), optionalText(item, owner, "description"),
                           optionalText(item, owner, "descriptionArabic"), optionalNumber(item, owner, "quantity"),
                           optionalNumber(item, owner, "unitPrice")});
    }
    d.discount = optionalNumber(json, name, "discount");
    d.taxRate = optionalNumber(json, name, "taxRate");
    d.notes = optionalText(json, name, "notes");
    d.notesArabic = optionalText(json, name, "notesArabic");
    return d;
}

// Only companyId is required; page is read as a number, while pageSize must be an integer.
ListQuery listQueryFrom(const Args& args) {
    ListQuery q;
    q.companyId = args.integer("companyId");
    q.search = args.optionalText("search").value_or("");
    q.status = args.optionalText("status").value_or("");
    q.page = args.has("page") ? args.number("page") : 1;
    q.pageSize = args.optionalInteger("pageSize").value_or(25);
    // The caller may pin the date; without it the local date is used.
    q.today = args.date("today", todayDate());
    return q;
}

}  // namespace tallyvane
