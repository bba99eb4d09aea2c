#include "storage/cursor.h"

#include <sqlite3.h>

#include <string>

#include "error.h"
#include "storage/database.h"

namespace tallyvane {

Cursor::Cursor(Database& db, std::string_view sql, const Params& params) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw Error(sqlite3_errmsg(db.handle()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
        if (index == 0) continue;
        const Value& v = params[i];
        int rc;
        if (v.isNull()) rc = sqlite3_bind_null(stmt_, index);
        else if (v.isInteger()) rc = sqlite3_bind_int64(stmt_, index, v.integer());
        else if (v.isReal()) rc = sqlite3_bind_double(stmt_, index, v.real());
        else if (v.isText())
            rc = sqlite3_bind_text64(stmt_, index, v.text().data(), v.text().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_blob64(stmt_, index, v.blob().data(), v.blob().size(), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db.handle());
            sqlite3_finalize(stmt_);
            throw Error(message);
        }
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

std::int64_t Cursor::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Cursor::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view Cursor::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

}  // namespace tallyvane
