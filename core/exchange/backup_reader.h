#pragma once
// Reading a backup document as a stream of rows. A document is read twice:
// once to check it and learn which of its members count (JSON lets a member
// appear twice; as in JavaScript, the last one counts), once to hand its rows
// to the restore. Neither pass holds more than one row in memory.
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/backup_tables.h"
#include "storage/value.h"

namespace tallyvane {

// One row object of a table: per column, nullopt when the object lacks the
// member, else its value (null for null; true and false as 1 and 0; an object
// or array as its JSON text).
using BackupRow = std::vector<std::optional<Value>>;

// What the checking pass learnt.
struct BackupOutline {
    bool valid = false;                     // app "tallyvane", data an object or array, tables arrays of objects
    std::optional<std::string> exportedAt;  // when it is a text
    // Which occurrence counts: of `data`, and of each table inside it (0 = absent).
    std::size_t dataOccurrence = 0;
    std::array<std::size_t, backupTableCount> tableOccurrence{};
    // The elements of each counted table array (0 when absent or null).
    std::array<std::size_t, backupTableCount> tableRows{};
};

// `position` is the row's 1-based place in its table's array. The row may be
// changed in place: it is not read again.
using RowHandler = std::function<void(std::size_t table, std::size_t position, BackupRow& row)>;

// A document's text, from a string or a stream; a stream is read once per pass.
class BackupInput {
public:
    virtual ~BackupInput() = default;
    // Runs `pass` over the document from its start; false when the JSON is
    // malformed (truncated, not UTF-8, nested deeper than any backup).
    virtual bool parse(const std::function<bool(std::istream&)>& pass) = 0;
};

// Checks the document. A document that is not JSON gives valid == false.
BackupOutline outlineBackup(BackupInput& input);

// Hands every row of the counted table arrays to `onRow`, in file order.
// `outline` must come from outlineBackup over the same input.
void readBackupRows(BackupInput& input, const BackupOutline& outline, const RowHandler& onRow);

// The document held in memory.
class BackupText : public BackupInput {
public:
    explicit BackupText(std::string_view text) : text_(text) {}
    bool parse(const std::function<bool(std::istream&)>& pass) override;

private:
    std::string_view text_;
};

// The document read from a file at every pass. Fails with "Could not read
// PATH: " and the system's description when the file cannot be opened or
// read, or is not a regular file.
class BackupFileInput : public BackupInput {
public:
    explicit BackupFileInput(std::string path) : path_(std::move(path)) {}
    bool parse(const std::function<bool(std::istream&)>& pass) override;

private:
    std::string path_;
};

}  // namespace tallyvane
