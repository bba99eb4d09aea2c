/*
 * Holds the table of settings fields and the reads and writes built on it. Each entry gives a
 * field's interface name, its kind, its column in the companies table, its allowed choices and its
 * numeric range. Fields with an empty column are global and stored as key/value rows in the
 * settings table, which loadSettings lays over defaultSettings. Company fields live in one
 * companies row, read by getCompanyProfile and written by updateCompany, which accept only columns
 * from this table. Companies are listed with usage counts, created with a prefix that no other
 * company uses in any letter case, and deleted only when nothing refers to them.
 */
#include "records/companies_settings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "design/invoice_design.h"
#include "error.h"
#include "json_parse.h"
#include "records/references.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// Ids stay exact in the interface's numbers; a century of days stays on the calendar.
constexpr double largestId = 9007199254740992.0;  // 2^53
// 100 years of 365 days.
constexpr double largestDayCount = 36500;

// An empty column marks a global setting. A first choice that is empty leaves the value
// unrestricted, and min and max both 0 leave it unranged. The order here is also the key order of
// defaultSettings.
constexpr SettingsField fields[] = {
    {"language", FieldKind::Text, "", {"en", "ar"}},
    {"theme", FieldKind::Text, "", {"light", "dark"}},
    {"activeCompanyId", FieldKind::Integer, "", {}, 1, largestId},
    {"companyName", FieldKind::Text, "name"},
    {"companyNameArabic", FieldKind::Text, "name_ar"},
    {"tagline", FieldKind::Text, "tagline"},
    {"taglineArabic", FieldKind::Text, "tagline_ar"},
    {"website", FieldKind::Text, "website"},
    {"address", FieldKind::Text, "address"},
    {"addressArabic", FieldKind::Text, "address_ar"},
    {"phone", FieldKind::Text, "phone"},
    {"email", FieldKind::Text, "email"},
    {"taxNumber", FieldKind::Text, "tax_number"},
    {"logo", FieldKind::Text, "logo"},
    {"invoicePrefix", FieldKind::Text, "invoice_prefix"},
    {"invoiceNumberLength", FieldKind::Integer, "invoice_number_length", {}, 1, 12},
    {"nextInvoiceNumber", FieldKind::Integer, "next_invoice_number", {}, 1, largestId},
    {"defaultCurrency", FieldKind::Text, "default_currency"},
    {"defaultInvoiceLanguage", FieldKind::Text, "default_invoice_language", {"en", "ar", "bilingual"}},
    {"defaultTaxRate", FieldKind::Number, "default_tax_rate", {}, 0, 100},
    {"defaultDueDays", FieldKind::Integer, "default_due_days", {}, 0, largestDayCount},
    {"defaultNotes", FieldKind::Text, "default_notes"},
    {"defaultNotesArabic", FieldKind::Text, "default_notes_ar"},
    {"invoiceDesign", FieldKind::Design, "invoice_design"},
    {"proposalPrefix", FieldKind::Text, "proposal_prefix"},
    {"nextProposalNumber", FieldKind::Integer, "next_proposal_number", {}, 1, largestId},
    {"defaultValidityDays", FieldKind::Integer, "default_validity_days", {}, 0, largestDayCount},
};

// The number a stored text spells, as a JS Number() would read it; nullopt
// when it is not a finite number.
std::optional<double> parseNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    // A blank stored number therefore becomes 0 rather than keeping the default.
    if (first == std::string::npos) return 0.0;  // an empty text reads as 0
    const auto last = text.find_last_not_of(" \t\n\r\f\v");
    const std::string s = text.substr(first, last - first + 1);
    double value = 0;
    // The whole trimmed text must be consumed, so "12abc" stops at "abc" and yields nullopt.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        // from_chars does not take a leading "+", hex, or "Infinity": the forms
        // that remain are either non-finite or rare enough to keep the default.
        if (s.size() > 1 && s[0] == '+') return parseNumber(s.substr(1));
        return std::nullopt;
    }
    return value;
}

// Whole values are stored as JSON integers so they print without a fraction: 30.0 becomes 30 and
// 7.5 stays 7.5. The 9e15 bound is under 2^53, so the conversion is exact.
Json numberJson(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return static_cast<long long>(v);
    return v;
}

}  // namespace

// True for any value when the field has no choices. Otherwise the value must equal a non-empty
// choice, so for language "ar" passes and "fr" or "" fails.
bool isChoiceOf(const SettingsField& field, std::string_view value) {
    if (field.choices.front().empty()) return true;
    for (const auto choice : field.choices)
        if (!choice.empty() && choice == value) return true;
    return false;
}

// Joins the choices up to the first empty one, putting "or" before the last. {"en", "ar",
// "bilingual"} gives "en, ar or bilingual", {"en", "ar"} gives "en or ar", and a field without
// choices gives "".
std::string choicesText(const SettingsField& field) {
    std::string text;
    for (std::size_t i = 0; i < field.choices.size() && !field.choices[i].empty(); ++i) {
        const bool last = i + 1 == field.choices.size() || field.choices[i + 1].empty();
        if (i > 0) text += last ? " or " : ", ";
        text += field.choices[i];
    }
    return text;
}

// Bounds are inclusive; defaultTaxRate accepts both 0 and 100.
bool isInRange(const SettingsField& field, double value) {
    if (field.min == 0 && field.max == 0) return true;
    return value >= field.min && value <= field.max;
}

// Bounds are cut to whole numbers for the message, e.g. "a whole number from 1 to 12" for
// invoiceNumberLength.
std::string rangeText(const SettingsField& field) {
    const auto number = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return std::string(field.kind == FieldKind::Integer ? "a whole number" : "a number") + " from " + number(field.min) +
           " to " + number(field.max);
}

// Global fields never match, because their empty column is skipped.
const SettingsField* findCompanyColumn(std::string_view column) {
    for (const auto& f : fields)
        if (!f.column.empty() && f.column == column) return &f;
    return nullptr;
}

// Returns the static table itself, which lives for the whole program; count receives its length.
const SettingsField* settingsFields(std::size_t& count) {
    count = std::size(fields);
    return fields;
}

// Looks up by interface name; nullptr for an unknown name.
const SettingsField* findSettingsField(std::string_view name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// True only for a known field that has a companies column.
bool isCompanyField(std::string_view name) {
    const auto* f = findSettingsField(name);
    return f && !f->column.empty();
}

// Turns each ASCII capital into an underscore plus the lower-case letter: "activeCompanyId"
// becomes "active_company_id".
std::string settingsKey(std::string_view field) {
    std::string key;
    for (const char c : field) {
        if (c >= 'A' && c <= 'Z') {
            key += '_';
            key += static_cast<char>(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    return key;
}

// The values used for any key the settings table lacks or holds in a form that cannot be read.
Json defaultSettings() {
    return Json{
        {"language", "en"},
        {"theme", "light"},
        {"activeCompanyId", 1},
        {"companyName", ""},
        {"companyNameArabic", ""},
        {"tagline", ""},
        {"taglineArabic", ""},
        {"website", ""},
        {"address", ""},
        {"addressArabic", ""},
        {"phone", ""},
        {"email", ""},
        {"taxNumber", ""},
        {"logo", ""},
        {"invoicePrefix", "INV-"},
        {"invoiceNumberLength", 5},
        {"nextInvoiceNumber", 1},
        {"defaultCurrency", "IQD"},
        {"defaultInvoiceLanguage", "en"},
        {"defaultTaxRate", 0},
        {"defaultDueDays", 30},
        {"defaultNotes", ""},
        {"defaultNotesArabic", ""},
        {"invoiceDesign", defaultDesign()},
        {"proposalPrefix", "QT-"},
        {"nextProposalNumber", 1},
        {"defaultValidityDays", 30},
    };
}

// Each stored row overrides the default of every field whose snake_case key matches it. Rows with
// unknown keys are ignored.
Json loadSettings(Database& db) {
    Json settings = defaultSettings();
    for (const auto& row : db.select("SELECT key, value FROM settings")) {
        const std::string key = row["key"].toText();
        for (const auto& f : fields) {
            if (settingsKey(f.name) != key) continue;
            const std::string text = row["value"].toText();
            const std::string name(f.name);
            switch (f.kind) {
                case FieldKind::Design: {
                    // Text that is not JSON keeps the default design; text that parses goes
                    // through normalizeDesign first.
                    const Json parsed = parseJsonOrDiscarded(text);
                    if (!parsed.is_discarded()) settings[name] = normalizeDesign(parsed);
                    break;
                }
                case FieldKind::Integer:
                case FieldKind::Number:
                    // "30" gives 30, while "abc" keeps the default. No range check is made here.
                    if (const auto n = parseNumber(text)) settings[name] = numberJson(*n);
                    break;
                case FieldKind::Text: settings[name] = text; break;
            }
        }
    }
    return settings;
}

// One entry per company, in id order; an empty array when there are none. Each count comes from a
// correlated subquery.
Json listCompanies(Database& db) {
    Json list = Json::array();
    const auto rows = db.select(
        "SELECT c.id, c.name, c.name_ar, c.logo, c.invoice_prefix, "
        "(SELECT COUNT(*) FROM invoices i WHERE i.company_id = c.id) AS invoice_count, "
        "(SELECT COUNT(*) FROM customers cu WHERE cu.company_id = c.id) AS customer_count, "
        "(SELECT COUNT(*) FROM products p WHERE p.company_id = c.id) AS product_count "
        "FROM companies c ORDER BY c.id");
    for (const auto& row : rows) {
        list.push_back({
            {"id", row["id"].toInt()},
            {"name", row["name"].toText()},
            {"nameArabic", row["name_ar"].toText()},
            {"logo", row["logo"].toText()},
            {"invoicePrefix", row["invoice_prefix"].toText()},
            {"invoiceCount", row["invoice_count"].toInt()},
            {"customerCount", row["customer_count"].toInt()},
            {"productCount", row["product_count"].toInt()},
        });
    }
    return list;
}

// nullopt for an unknown id. Only table columns are copied out of SELECT *, under their interface
// names, and the design text goes through parseStoredDesign.
std::optional<Json> getCompanyProfile(Database& db, std::int64_t companyId) {
    const auto rows = db.select("SELECT * FROM companies WHERE id = $1", {companyId});
    if (rows.empty()) return std::nullopt;
    const Row& row = rows.front();
    Json profile = Json::object();
    for (const auto& f : fields) {
        if (f.column.empty()) continue;
        const Value& v = row[f.column];
        const std::string name(f.name);
        switch (f.kind) {
            case FieldKind::Text: profile[name] = v.toText(); break;
            case FieldKind::Integer: profile[name] = v.toInt(); break;
            case FieldKind::Number: profile[name] = numberJson(v.toDouble()); break;
            case FieldKind::Design: profile[name] = parseStoredDesign(v.toText()); break;
        }
    }
    return profile;
}

// The check trims the prefix and compares it case-insensitively in SQL. Passing the company's own
// id lets it keep its prefix. Without an id, -1 is compared, so only a company with id -1 would be
// passed over.
void ensurePrefixFree(Database& db, std::string_view prefix, std::optional<std::int64_t> excludeId) {
    const auto rows = db.select("SELECT id FROM companies WHERE lower(invoice_prefix) = lower($1) AND id != $2",
                                {trimText(prefix), excludeId.value_or(-1)});
    // The message is a key, not a sentence.
    if (!rows.empty()) throw Error("prefixInUse");
}

// Builds one UPDATE with numbered placeholders. For name and phone it reads "UPDATE companies SET
// name = $1, phone = $2, updated_at = datetime('now') WHERE id = $3". An empty list returns before
// any check.
void updateCompany(Database& db, std::int64_t companyId, const std::vector<CompanyFieldValue>& fields) {
    if (fields.empty()) return;
    std::string sql = "UPDATE companies SET ";
    Params params;
    for (const auto& [field, value] : fields) {
        // Only a column of the fixed table can reach the statement.
        if (!field || field->column.empty() || findSettingsField(field->name) != field)
            throw Error("Not a company field");
        if (!params.empty()) sql += ", ";
        sql += field->column;
        sql += " = $" + std::to_string(params.size() + 1);
        params.push_back(value);
    }
    sql += ", updated_at = datetime('now') WHERE id = $" + std::to_string(params.size() + 1);
    params.emplace_back(companyId);

    // The existence check, the prefix checks and the write share one transaction, committed only
    // after the update runs.
    Transaction transaction(db);
    requireExisting(db, Referenced::company, companyId, "companyId");
    for (const auto& [field, value] : fields)
        if (field->name == "invoicePrefix") ensurePrefixFree(db, value.toText(), companyId);
    db.execute(sql, params);
    transaction.commit();
}

// Returns the new id. Name, Arabic name and prefix are stored trimmed, and the next invoice number
// starts at 1.
std::int64_t createCompany(Database& db, std::string_view name, std::string_view nameArabic,
                           std::string_view prefix, const CompanyDefaults& d) {
    // A new company's papers state their total in words; a company from
    // before that choice existed keeps its papers as they were printed.
    Json design = parseJsonOrDiscarded(d.invoiceDesignJson);
    // Unparseable text, or JSON such as "[]", becomes {}, so the stored design is
    // {"showAmountInWords": true}.
    if (!design.is_object()) design = Json::object();
    design["showAmountInWords"] = true;
    Transaction transaction(db);
    // Runs inside the transaction so that the check and the insert happen together.
    ensurePrefixFree(db, prefix, std::nullopt);
    const auto id = db.insert(
        "INSERT INTO companies (name, name_ar, invoice_prefix, invoice_number_length, next_invoice_number, "
        "default_currency, default_invoice_language, default_tax_rate, default_due_days, invoice_design, "
        "proposal_prefix, default_validity_days) VALUES ($1, $2, $3, $4, 1, $5, $6, $7, $8, $9, $10, $11)",
        {trimText(name), trimText(nameArabic), trimText(prefix), d.invoiceNumberLength, d.defaultCurrency,
         d.defaultInvoiceLanguage, d.defaultTaxRate, d.defaultDueDays, design.dump(), d.proposalPrefix,
         d.defaultValidityDays});
    transaction.commit();
    return id;
}

// Returns false for an unknown id or a company still used by invoices, customers, products or
// proposals. The counts are read inside the transaction, and it commits only when a row is
// deleted.
bool deleteCompany(Database& db, std::int64_t companyId) {
    Transaction transaction(db);
    for (const auto& company : listCompanies(db)) {
        if (company["id"].get<std::int64_t>() != companyId) continue;
        if (company["invoiceCount"].get<std::int64_t>() != 0 || company["customerCount"].get<std::int64_t>() != 0 ||
            company["productCount"].get<std::int64_t>() != 0)
            return false;
        // Proposals are not counted on the list, yet they hold the company too.
        if (!db.select("SELECT 1 FROM proposals WHERE company_id = $1 LIMIT 1", {companyId}).empty()) return false;
        db.execute("DELETE FROM companies WHERE id = $1", {companyId});
        transaction.commit();
        return true;
    }
    return false;
}

// Upserts the raw text under the snake_case key; no validation happens here.
void saveSetting(Database& db, const SettingsField& field, std::string_view text) {
    db.execute("INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               {settingsKey(field.name), text});
}

// All global fields commit together, and company fields in the list are skipped.
void saveGlobalSettings(Database& db, const std::vector<std::pair<const SettingsField*, std::string>>& fields) {
    Transaction transaction(db);
    for (const auto& [field, text] : fields)
        if (field->column.empty()) saveSetting(db, *field, text);  // company fields live in the company's row
    transaction.commit();
}

// Falls back to the lowest-id company when requestedId is not among them: with companies 2 and 5,
// a request for 9 gives 2. With no companies at all, the requested id is echoed back with a null
// profile.
Json resolveActiveCompany(Database& db, std::int64_t requestedId) {
    Json companies = listCompanies(db);
    if (companies.empty())
        return Json{{"companies", std::move(companies)}, {"activeCompanyId", requestedId}, {"profile", nullptr}};
    std::int64_t activeId = companies.front()["id"].get<std::int64_t>();
    for (const auto& company : companies)
        if (company["id"].get<std::int64_t>() == requestedId) activeId = requestedId;
    const auto profile = getCompanyProfile(db, activeId);
    return Json{{"companies", std::move(companies)},
                {"activeCompanyId", activeId},
                {"profile", profile ? *profile : Json(nullptr)}};
}

}  // namespace tallyvane
