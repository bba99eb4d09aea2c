#include "storage/sql_functions.h"

#include <sqlite3.h>

#include <string>

#include "error.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

std::string_view textArgument(sqlite3_value* value) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

void searchMatch(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1) {
        sqlite3_result_error(context, "search_match needs a query", -1);
        return;
    }
    // The query is the same for every row of a statement: keep its prepared
    // form with the statement instead of trimming and lower-casing it per row.
    auto* needle = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
    if (!needle) {
        needle = new std::string(lowerText(trimText(textArgument(argv[0]))));
        sqlite3_set_auxdata(context, 0, needle, [](void* p) { delete static_cast<std::string*>(p); });
        needle = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
        if (!needle) {  // SQLite could not keep it (out of memory) and has freed it
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    if (needle->empty()) {
        sqlite3_result_int(context, 1);
        return;
    }
    thread_local std::string lowered;
    for (int i = 1; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        lowerTextInto(textArgument(argv[i]), lowered);
        if (lowered.find(*needle) != std::string::npos) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

}  // namespace

void registerSqlFunctions(sqlite3* db) {
    const int rc = sqlite3_create_function_v2(db, "search_match", -1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              searchMatch, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw Error(sqlite3_errmsg(db));
}

}  // namespace tallyvane
