#pragma once
// The access layer: one open SQLite file and the three ways every statement
// reaches it (select, execute, insert), plus a transaction guard for the
// operations that write more than one statement.
//
// Statements use the numbered parameters $1, $2, ...; SQLite treats those as
// *named* parameters, so values are bound by name: the n-th value fills every
// occurrence of $n, wherever it first appears in the text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "storage/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tallyvane {

struct ExecuteResult {
    std::int64_t rowsAffected = 0;
    std::int64_t lastInsertId = 0;
};

class Database {
public:
    // Opens (creating when missing) the file at `path`, with foreign keys on.
    // Fails with the engine's message. Does not create folders.
    explicit Database(const std::filesystem::path& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Rows of one statement, in the order the statement yields them.
    Rows select(std::string_view sql, const Params& params = {});
    // Runs one statement; the rows it changed and the last inserted row id.
    ExecuteResult execute(std::string_view sql, const Params& params = {});
    // Runs one INSERT and returns the new row id; fails with
    // "Insert did not return an id" when the statement inserted nothing.
    std::int64_t insert(std::string_view sql, const Params& params = {});
    // Runs a script of several statements without parameters (migrations).
    void executeScript(std::string_view sql);

    bool inTransaction() const;

    // Called before every statement of select, execute and insert that
    // writes; it may wait, or fail to refuse the write. None by default.
    void setWriteGate(std::function<void()> gate) { writeGate_ = std::move(gate); }
    // Rows changed by every statement since the file was opened.
    std::int64_t totalChanges() const;
    sqlite3* handle() const { return db_; }

private:
    void passWriteGate(sqlite3_stmt* stmt);

    sqlite3* db_ = nullptr;
    std::function<void()> writeGate_;
};

// Begins a transaction; rolls it back on destruction unless committed.
// Nested guards become savepoints, so an operation that calls another
// transactional operation stays atomic as a whole.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    std::string savepoint_;
    bool done_ = false;
};

}  // namespace tallyvane
