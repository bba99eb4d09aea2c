// search_match as a loadable extension, so that the sqlite3 shell can run the
// very statements queryCustomers runs (used by run_query_customers_shell.sh).
// The shell and this module share the system's libsqlite3, so the function is
// registered through the ordinary API.
#include <sqlite3.h>

#include <exception>

#include "storage/sql_functions.h"

extern "C" int sqlite3_tallyvanesearch_init(sqlite3* db, char** error, const void*) {
    try {
        tallyvane::registerSqlFunctions(db);
        return SQLITE_OK;
    } catch (const std::exception& e) {
        if (error) *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
