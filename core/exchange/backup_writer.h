#pragma once
// Writing the backup document: every backup table, row by row, straight
// from the database into the output, so that ten years of invoices never
// sit in memory as one JSON tree.
#include <functional>
#include <string>
#include <string_view>

namespace tallyvane {

class Database;

// Receives the document in pieces of about a megabyte, in order.
using TextSink = std::function<void(std::string_view)>;

// Writes the backup document of the whole database: members app, version,
// exportedAt and data in that order, two-space indent, no final line break.
// Rows are read in one read transaction, so the file is one moment's state.
// Fails with the engine's message or whatever `sink` throws.
void writeBackup(Database& db, std::string_view exportedAt, const TextSink& sink);

// The moment now in UTC as ISO 8601 with milliseconds: 2024-03-05T09:41:07.250Z.
std::string backupTimestamp();

}  // namespace tallyvane
