#pragma once
// SQL functions of our own, registered on every connection.
//
// search_match(query, text, ...) applies the list search rule inside a
// statement, so that searching, counting and paging happen in SQL: 1 when the
// trimmed query is empty or its lower-cased form is contained in any of the
// lower-cased texts (nulls skipped), else 0. Lower-casing is full Unicode, as
// the interface's own; LIKE would fold ASCII only and treat % and _ as
// wildcards.
struct sqlite3;

namespace tallyvane {

// Fails with the engine's message.
void registerSqlFunctions(sqlite3* db);

}  // namespace tallyvane
