/*
 * Streams the whole database out as JSON without building it in memory. writeBackup goes through
 * backupTables in order, builds a SELECT of exactly the listed columns for each table, walks its
 * cursor and appends each row as an object whose members follow the column list. Each cell is
 * formatted by the type it holds. Text gathers in one string that goes to the sink and is cleared
 * whenever it reaches flushSize after a row. The rest is sent once at the end.
 */
#include "exchange/backup_writer.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "exchange/backup_tables.h"
#include "exchange/json_text.h"
#include "storage/cursor.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// 1 << 20 = 1,048,576 bytes. The flush comes after the row that reaches this size, so a piece can
// run past it by up to one row.
constexpr std::size_t flushSize = 1 << 20;

void appendCell(std::string& out, const Cursor& rows, int column) {
    // The format follows the type stored in this row's cell, not the column, so a column holding
    // mixed types is written as stored.
    switch (rows.type(column)) {
        case CellType::null: out += "null"; break;
        case CellType::integer: out += std::to_string(rows.integer(column)); break;
        case CellType::real: appendJsonNumber(out, rows.real(column)); break;
        // No backup column holds bytes; one that somehow does is kept as its text.
        case CellType::text:
        case CellType::blob: appendJsonString(out, rows.text(column)); break;
    }
}

// Gives, for example, "SELECT key, value FROM settings". The order here fixes the cursor column
// numbers that appendCell reads by.
std::string selectAll(const BackupTable& table) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += table.columns[i];
    }
    return sql + " FROM " + std::string(table.name);
}

}  // namespace

void writeBackup(Database& db, std::string_view exportedAt, const TextSink& sink) {
    std::string out;
    // The extra 64 KiB lets a row that tips the buffer past flushSize usually fit without
    // reallocating.
    out.reserve(flushSize + 64 * 1024);
    const auto flushIfFull = [&] {
        if (out.size() >= flushSize) {
            sink(out);
            out.clear();
        }
    };
    // Lives until the function returns, after the last sink call, so every cursor below runs
    // inside it.
    Transaction snapshot(db);
    out += "{\n  \"app\": \"tallyvane\",\n  \"version\": 1,\n  \"exportedAt\": ";
    appendJsonString(out, exportedAt);
    out += ",\n  \"data\": {";
    bool firstTable = true;
    for (const BackupTable& table : backupTables()) {
        // Each separator goes before every item after the first, so no trailing comma is ever
        // written.
        out += firstTable ? "\n    " : ",\n    ";
        firstTable = false;
        appendJsonString(out, table.name);
        out += ": [";
        Cursor rows(db, selectAll(table));
        bool firstRow = true;
        while (rows.next()) {
            out += firstRow ? "\n      {" : ",\n      {";
            firstRow = false;
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                out += i == 0 ? "\n        " : ",\n        ";
                appendJsonString(out, table.columns[i]);
                out += ": ";
                appendCell(out, rows, static_cast<int>(i));
            }
            out += "\n      }";
            flushIfFull();
        }
        // If firstRow is still true, no row was written, so the table closes on the same line as
        // "[]".
        out += firstRow ? "]" : "\n    ]";
    }
    out += "\n  }\n}";
    // The remainder is sent unconditionally, and it is never empty, since the closing braces were
    // just appended.
    sink(out);
}

std::string backupTimestamp() {
    const auto now = std::chrono::system_clock::now();
    // Only the sub-second part is kept. For example, 1,709,631,667,250 ms since the epoch gives
    // 250, which fills the %03d field.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // gmtime_r is the POSIX reentrant form: it writes into the local tm rather than a shared
    // buffer.
    gmtime_r(&seconds, &utc);
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The result is 24
    // characters, well inside the 80-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace tallyvane
