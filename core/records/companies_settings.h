#pragma once
// Companies and the settings object: the 27 fields of AppSettings (3 global,
// 24 of the active company's profile), the company list, and the mapping
// between field names, settings keys and company columns.
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace tallyvane {

class Database;

enum class FieldKind { Text, Integer, Number, Design };

struct SettingsField {
    std::string_view name;          // camelCase field of AppSettings
    FieldKind kind;
    std::string_view column;        // column of `companies`; empty for global fields
};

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

}  // namespace tallyvane
