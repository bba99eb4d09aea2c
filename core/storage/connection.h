#pragma once
// The one shared connection to invoice.db, opened lazily by the first
// operation that needs it. Concurrent first uses share one open; a failed
// open is reported to its caller and attempted afresh by the next one. A file
// left without a clean close is checked whole; where opening it writes
// nothing, the check runs beside the connection (FileCheck).
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "storage/file_health.h"

#include "storage/file_check.h"
#include "storage/file_health.h"

namespace tallyvane {

class Database;

// $XDG_CONFIG_HOME/com.tallyvane.app/invoice.db, or ~/.config/... when unset.
std::filesystem::path defaultDatabasePath();

class Connection {
public:
    // `checker` checks a file that was not closed cleanly (the tests' own
    // stands in for quick_check to hold it running).
    explicit Connection(std::filesystem::path file, FileChecker checker = quickCheckFinding);
    ~Connection();

    // The open, migrated database. Creates the folder and the file when
    // missing; fails with the engine's or the migration's message, or the
    // whole-file check's finding. While the check runs, statements that
    // write wait for it.
    Database& database();
    // Whether the whole-file check is still running.
    bool checking();
    const std::filesystem::path& file() const { return file_; }

    // Fails with "invoice.db was moved or replaced by another program;
    // restart Tallyvane" when the path no longer names the file that was
    // opened: what is written now would be lost, or land in the wrong file.
    void requireOpenedFile() const;

private:
    bool isOpenedFile() const;

    std::filesystem::path file_;
    std::optional<FileIdentity> opened_;
    std::mutex mutex_;
    std::unique_ptr<Database> db_;
    FileChecker checker_;
    std::unique_ptr<FileCheck> check_;
};

}  // namespace tallyvane
