/*
 * Database owns one SQLite connection. select and execute each prepare exactly one statement
 * through Statement, let the write gate hold back statements that write, bind values to $n names
 * and step to the end; select copies every cell into Values. Transaction opens BEGIN IMMEDIATE at
 * the outermost level and a named savepoint when nested, and it rolls back in its destructor
 * unless commit ran.
 */
#include "storage/database.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>

#include "error.h"
#include "storage/binding.h"
#include "storage/sql_functions.h"

namespace tallyvane {
namespace {

[[noreturn]] void fail(sqlite3* db) { throw Error(sqlite3_errmsg(db)); }

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
            fail(db);
        // SQL that holds only whitespace or comments prepares without error but gives no
        // statement.
        if (!stmt_) throw Error("The statement is empty");
        // Anything after the first statement other than whitespace and semicolons is refused:
        // "SELECT 1;" runs, "SELECT 1; SELECT 2" throws.
        for (const char* p = tail; p && p < sql.data() + sql.size(); ++p)
            if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';')
                throw Error("Only one statement can be run at a time");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params) {
        if (bindParameters(stmt_, params) != SQLITE_OK) fail(db_);
    }

    // SQLITE_ROW or SQLITE_DONE; anything else throws the engine's message.
    int step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db_);
        return rc;
    }

    // Text and blob bytes are copied, since SQLite's pointers are only valid until the next step.
    Value column(int i) const {
        switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, i)));
            case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, i));
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                return Value(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))));
            }
            case SQLITE_BLOB: {
                const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, i));
                return Value(Blob(p, p + sqlite3_column_bytes(stmt_, i)));
            }
            default: return Value();
        }
    }

    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// The i-th value binds to $(i+1), wherever it occurs; a statement may use $2 without $1, and a
// value it never names is skipped.
int bindParameters(sqlite3_stmt* stmt, const Params& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (index == 0) continue;  // the statement does not use this value
        const Value& v = params[i];
        int rc;
        if (v.isNull()) rc = sqlite3_bind_null(stmt, index);
        else if (v.isInteger()) rc = sqlite3_bind_int64(stmt, index, v.integer());
        else if (v.isReal()) rc = sqlite3_bind_double(stmt, index, v.real());
        else if (v.isText())
            rc = sqlite3_bind_text64(stmt, index, v.text().data(), v.text().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_blob64(stmt, index, v.blob().data(), v.blob().size(), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

Database::Database(const std::filesystem::path& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // When the open fails without giving a handle, the message comes from the result code
        // alone.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        throw Error(message);
    }
    // Only primary result codes are reported, so bindParameters' result compares with SQLITE_OK as
    // is.
    sqlite3_extended_result_codes(db_, 0);
    // A locked database is retried for up to five seconds before the call fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // Foreign keys are a setting of each connection, so every open turns them on.
        executeScript("PRAGMA foreign_keys = ON");
        registerSqlFunctions(db_);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

// close_v2 lets the connection close once statements still open, such as a live Cursor, are
// finalised.
Database::~Database() { sqlite3_close_v2(db_); }

void Database::passWriteGate(sqlite3_stmt* stmt) {
    // Statements that only read never wait; any other statement waits in the gate before it is
    // bound or stepped.
    if (writeGate_ && !sqlite3_stmt_readonly(stmt)) writeGate_();
}

Rows Database::select(std::string_view sql, const Params& params) {
    Statement stmt(db_, sql);
    passWriteGate(stmt.get());
    stmt.bind(params);
    const int count = sqlite3_column_count(stmt.get());
    // One list of column names is shared by every row of the result.
    auto columns = std::make_shared<std::vector<std::string>>();
    columns->reserve(count);
    for (int i = 0; i < count; ++i) columns->emplace_back(sqlite3_column_name(stmt.get(), i));
    Rows rows;
    while (stmt.step() == SQLITE_ROW) {
        std::vector<Value> values;
        values.reserve(count);
        for (int i = 0; i < count; ++i) values.push_back(stmt.column(i));
        rows.emplace_back(columns, std::move(values));
    }
    return rows;
}

ExecuteResult Database::execute(std::string_view sql, const Params& params) {
    Statement stmt(db_, sql);
    passWriteGate(stmt.get());
    stmt.bind(params);
    // Rows are stepped through and dropped, so a statement that returns rows still runs to
    // completion.
    while (stmt.step() == SQLITE_ROW) {
    }
    return {sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

std::int64_t Database::insert(std::string_view sql, const Params& params) {
    // last_insert_rowid keeps the id of an earlier insert, so an insert that changed nothing, such
    // as an ignored conflict, would otherwise return a stale id.
    const auto before = sqlite3_total_changes64(db_);
    const auto result = execute(sql, params);
    if (sqlite3_total_changes64(db_) == before || result.lastInsertId == 0)
        throw Error("Insert did not return an id");
    return result.lastInsertId;
}

// Runs every statement in `sql`, without binding values and without passing the write gate.
void Database::executeScript(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string copy = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw Error(copy);
    }
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Database::totalChanges() const { return sqlite3_total_changes64(db_); }

Transaction::Transaction(Database& db) : db_(db) {
    // One counter for the whole process keeps nested savepoint names distinct, whichever Database
    // they belong to.
    static std::atomic<unsigned> counter{0};
    if (db_.inTransaction()) {
        savepoint_ = "tv_" + std::to_string(++counter);
        db_.executeScript("SAVEPOINT " + savepoint_);
    } else {
        // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows
        // here, after the busy timeout, rather than at the transaction's first write.
        db_.executeScript("BEGIN IMMEDIATE");
    }
}

Transaction::~Transaction() {
    if (done_) return;
    // Destructors never throw: a failed rollback leaves SQLite to undo the
    // transaction when the connection closes.
    const std::string sql = savepoint_.empty() ? "ROLLBACK"
                                               : "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_;
    sqlite3_exec(db_.handle(), sql.c_str(), nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    // If the commit throws, done_ stays false and the destructor rolls back.
    db_.executeScript(savepoint_.empty() ? "COMMIT" : "RELEASE " + savepoint_);
    done_ = true;
}

}  // namespace tallyvane
