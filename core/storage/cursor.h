#pragma once
// A forward-only walk over the rows of one statement, reading cells by
// column index: for the reads that aggregate tens of thousands of rows, where
// building a Row per row would cost more than the query itself. Parameters
// bind as in Database ($1, $2, ... by name).
#include <cstdint>
#include <string_view>

#include "storage/value.h"

struct sqlite3_stmt;

namespace tallyvane {

class Database;

// The storage class of one cell.
enum class CellType { null, integer, real, text, blob };

class Cursor {
public:
    // Prepares and binds; fails with the engine's message.
    Cursor(Database& db, std::string_view sql, const Params& params = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Moves to the next row; false after the last. Fails with the engine's message.
    bool next();

    // Cells of the current row, converted as SQLite converts them: NULL
    // reads as 0 or "", a text as the number it starts with. A text view
    // lives until the next call of next().
    bool isNull(int column) const;
    CellType type(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace tallyvane
