#pragma once
// The records another record points to, checked before it is written, so
// that a wrong id is answered with what is wrong ("Invalid argument
// 'draft.customerId': no customer 999") rather than the engine's
// "FOREIGN KEY constraint failed".
#include <cstdint>
#include <string_view>

namespace tallyvane {

class Database;

enum class Referenced { company, customer, product };

// Fails with "Invalid argument 'ARGUMENT': no customer 999" when there is
// no such record.
void requireExisting(Database& db, Referenced kind, std::int64_t id, std::string_view argument);

// As requireExisting, and fails with "Invalid argument 'ARGUMENT': customer
// 5 belongs to another company" when the record is not `companyId`'s: a
// document names only its own company's customers and products.
void requireOwnRecord(Database& db, Referenced kind, std::int64_t id, std::string_view argument,
                      std::int64_t companyId);

}  // namespace tallyvane
