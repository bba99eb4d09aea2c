#pragma once
// Binds values to a prepared statement by name: the n-th value fills every
// occurrence of $n. Gives SQLITE_OK or the engine's error code.
#include "storage/value.h"

struct sqlite3_stmt;

namespace tallyvane {
int bindParameters(sqlite3_stmt* stmt, const Params& params);
}
