/*
 * Wraps one prepared statement: the constructor prepares and binds, next() steps it, and the
 * accessors read the current row's cells straight from SQLite without building a Row. The
 * statement is finalised by the destructor, or by the constructor itself when binding fails, since
 * a throwing constructor runs no destructor.
 */
#include "storage/cursor.h"

#include <sqlite3.h>

#include <string>

#include "error.h"
#include "storage/binding.h"
#include "storage/database.h"

namespace tallyvane {

Cursor::Cursor(Database& db, std::string_view sql, const Params& params) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw Error(sqlite3_errmsg(db.handle()));
    if (bindParameters(stmt_, params) != SQLITE_OK) {
        // The message is copied before finalising, so it is read while it still describes the
        // failed bind.
        const std::string message = sqlite3_errmsg(db.handle());
        sqlite3_finalize(stmt_);
        throw Error(message);
    }
}

Cursor::~Cursor() { sqlite3_finalize(stmt_); }

bool Cursor::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw Error(sqlite3_errmsg(db_.handle()));
}

bool Cursor::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

CellType Cursor::type(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: return CellType::integer;
        case SQLITE_FLOAT: return CellType::real;
        case SQLITE_TEXT: return CellType::text;
        case SQLITE_BLOB: return CellType::blob;
        default: return CellType::null;
    }
}

std::int64_t Cursor::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Cursor::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view Cursor::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL cell gives a null pointer, read here as an empty view.
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

}  // namespace tallyvane
