/*
 * Checks, before a record is written, that an id names an existing company, customer or product,
 * and, when asked, that it belongs to a given company. The table name comes from a fixed mapping
 * and only the id is bound. A failure throws an Error that names both the argument and the record.
 */
#include "records/references.h"

#include <string>

#include "error.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

const char* tableOf(Referenced kind) {
    // Any kind other than company or customer maps to products.
    return kind == Referenced::company ? "companies" : kind == Referenced::customer ? "customers" : "products";
}

std::string named(Referenced kind, std::int64_t id) {
    return std::string(kind == Referenced::company    ? "company "
                       : kind == Referenced::customer ? "customer "
                                                      : "product ") +
           std::to_string(id);
}

// Never returns: every path throws.
[[noreturn]] void refuse(std::string_view argument, const std::string& what) {
    throw Error("Invalid argument '" + std::string(argument) + "': " + what);
}

}  // namespace

void requireExisting(Database& db, Referenced kind, std::int64_t id, std::string_view argument) {
    if (db.select(std::string("SELECT 1 FROM ") + tableOf(kind) + " WHERE id = $1", {id}).empty())
        refuse(argument, "no " + named(kind, id));
}

void requireOwnRecord(Database& db, Referenced kind, std::int64_t id, std::string_view argument,
                      std::int64_t companyId) {
    const Rows rows = db.select(std::string("SELECT company_id FROM ") + tableOf(kind) + " WHERE id = $1", {id});
    if (rows.empty()) refuse(argument, "no " + named(kind, id));
    // A record that exists but whose company_id differs is refused with a different message from a
    // missing one.
    if (rows.front()["company_id"] != Value(static_cast<long long>(companyId)))
        refuse(argument, named(kind, id) + " belongs to another company");
}

}  // namespace tallyvane
