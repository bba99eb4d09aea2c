#include "records/references.h"

#include <string>

#include "error.h"
#include "storage/database.h"

namespace tallyvane {

void requireExisting(Database& db, Referenced kind, std::int64_t id, std::string_view argument) {
    const char* table = kind == Referenced::company ? "companies" : kind == Referenced::customer ? "customers" : "products";
    const char* noun = kind == Referenced::company ? "company" : kind == Referenced::customer ? "customer" : "product";
    if (db.select(std::string("SELECT 1 FROM ") + table + " WHERE id = $1", {id}).empty())
        throw Error("Invalid argument '" + std::string(argument) + "': no " + noun + " " + std::to_string(id));
}

}  // namespace tallyvane
