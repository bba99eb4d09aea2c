#pragma once
// The one shared connection to invoice.db, opened lazily by the first
// operation that needs it. Concurrent first uses share one open; a failed
// open is reported to its caller and attempted afresh by the next one.
#include <filesystem>
#include <memory>
#include <mutex>

namespace tallyvane {

class Database;

// $XDG_CONFIG_HOME/com.tallyvane.app/invoice.db, or ~/.config/... when unset.
std::filesystem::path defaultDatabasePath();

class Connection {
public:
    explicit Connection(std::filesystem::path file);
    ~Connection();

    // The open, migrated database. Creates the folder and the file when
    // missing; fails with the engine's or the migration's message.
    Database& database();
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    std::unique_ptr<Database> db_;
};

}  // namespace tallyvane
