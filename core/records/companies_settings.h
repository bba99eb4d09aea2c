#pragma once
// Companies and the settings object: the 27 fields of AppSettings (3 global,
// 24 of the active company's profile), the company list, and the mapping
// between field names, settings keys and company columns.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json.h"
#include "storage/value.h"

namespace tallyvane {

class Database;

enum class FieldKind { Text, Integer, Number, Design };

struct SettingsField {
    std::string_view name;          // camelCase field of AppSettings
    FieldKind kind;
    std::string_view column;        // column of `companies`; empty for global fields
    std::array<std::string_view, 3> choices{};  // the values a text may take; none: any text
    // The range a number must lie in (both 0: any finite number). Beyond it
    // a figure stops making sense and dates or numbers derived from it fail.
    double min = 0, max = 0;
};

// Whether `value` lies in the field's range; "a whole number from 0 to
// 36500": the range as an error names it.
bool isInRange(const SettingsField& field, double value);
std::string rangeText(const SettingsField& field);

// The field stored in a company column, or nullptr.
const SettingsField* findCompanyColumn(std::string_view column);

// Whether `value` is one of the field's choices (any text when it has none).
bool isChoiceOf(const SettingsField& field, std::string_view value);
// "en or ar", "en, ar or bilingual": the choices as an error names them.
std::string choicesText(const SettingsField& field);

// The 27 fields in their defined order.
const SettingsField* settingsFields(std::size_t& count);
const SettingsField* findSettingsField(std::string_view name);
bool isCompanyField(std::string_view name);

// `activeCompanyId` -> `active_company_id`: each capital A-Z becomes "_" and its lower case.
std::string settingsKey(std::string_view field);

// AppSettings with every field at its default.
Json defaultSettings();

// AppSettings from the defaults and the `settings` table.
Json loadSettings(Database& db);

// CompanySummary rows ordered by id.
Json listCompanies(Database& db);

// The CompanyProfile (24 fields), or nullopt when no company has that id.
std::optional<Json> getCompanyProfile(Database& db, std::int64_t companyId);

// Fails with "prefixInUse" when a company other than `excludeId` already uses
// `prefix`, compared after trimming and without regard to ASCII case.
void ensurePrefixFree(Database& db, std::string_view prefix, std::optional<std::int64_t> excludeId);

// One company field and the value to store in its column, as given (texts
// untrimmed, the design as its JSON text).
struct CompanyFieldValue {
    const SettingsField* field;  // always an entry of the fixed field table
    Value value;
};

// Writes the given fields into the company's row in one statement whose
// column names come only from the field table, and stamps updated_at. An
// empty list writes nothing. When `invoicePrefix` is among them it must be
// free (else "prefixInUse", nothing written). A missing company fails with
// "Invalid argument 'companyId': no company 9".
void updateCompany(Database& db, std::int64_t companyId, const std::vector<CompanyFieldValue>& fields);

// What a new company copies from the active one.
struct CompanyDefaults {
    std::int64_t invoiceNumberLength = 5;
    std::string defaultCurrency = "IQD";
    std::string defaultInvoiceLanguage = "en";
    double defaultTaxRate = 0;
    std::int64_t defaultDueDays = 30;
    std::string invoiceDesignJson;
    std::string proposalPrefix = "QT-";
    std::int64_t defaultValidityDays = 30;
};

// Inserts a company with the trimmed names and prefix and the copied
// defaults; letterhead, logo and notes start empty and both counters at 1.
// Its design states the total in words, whatever the copied one says.
// Returns its id; fails with "prefixInUse" (nothing written).
std::int64_t createCompany(Database& db, std::string_view name, std::string_view nameArabic,
                           std::string_view prefix, const CompanyDefaults& defaults);

// Deletes the company when it exists and has no invoices, customers or
// products; returns whether it did. The last company is not protected here.
bool deleteCompany(Database& db, std::int64_t companyId);

// Stores `text` under the settings key of a global field (insert or replace).
void saveSetting(Database& db, const SettingsField& field, std::string_view text);

// Stores each global field in the order given, all or nothing.
void saveGlobalSettings(Database& db, const std::vector<std::pair<const SettingsField*, std::string>>& fields);

// {companies, activeCompanyId, profile}: the requested company when it
// exists, else the first (lowest id); with no companies at all the requested
// id and a null profile.
Json resolveActiveCompany(Database& db, std::int64_t requestedId);

}  // namespace tallyvane
