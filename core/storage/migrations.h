#pragma once
// The schema as forward-only migrations, and the code that applies them and
// keeps their record in `schema_migrations`.
#include <cstdint>
#include <span>
#include <string_view>

namespace tallyvane {

class Database;

struct Migration {
    std::int64_t version;
    std::string_view description;
    std::string_view script;
};

// The registered migrations, in order of version.
std::span<const Migration> migrations();

// Brings the database to the latest version. Before anything is written it
// refuses a database whose record names an unknown version, a failed
// migration, or a script whose checksum no longer matches; those files are
// left exactly as they were. Each missing migration runs in its own
// transaction together with its record row.
void migrate(Database& db, std::span<const Migration> list = migrations());

// Whether migrate would write: a registered migration is not yet recorded.
// Reads only.
bool migrationsPending(Database& db, std::span<const Migration> list = migrations());

}  // namespace tallyvane
