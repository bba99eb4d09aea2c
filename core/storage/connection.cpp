#include "storage/connection.h"

#include <cstdlib>
#include <system_error>

#include "error.h"
#include "storage/database.h"
#include "storage/file_health.h"
#include "storage/migrations.h"

namespace tallyvane {

std::filesystem::path defaultDatabasePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
    else throw Error("Cannot find the configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
    return base / "com.tallyvane.app" / "invoice.db";
}

Connection::Connection(std::filesystem::path file) : file_(std::move(file)) {}
Connection::~Connection() {
    if (!db_) return;
    db_.reset();  // closing checkpoints the log into the file: record the file after it
    recordCleanClose(file_);
}

Database& Connection::database() {
    std::lock_guard lock(mutex_);
    if (db_) return *db_;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) throw Error("Could not create " + file_.parent_path().string() + ": " + ec.message());
    const bool fresh = !std::filesystem::exists(file_, ec) || std::filesystem::file_size(file_, ec) == 0;
    refuseTruncatedFile(file_);
    // Checked whole unless it is exactly as this program closed it last.
    const bool unchanged = unchangedSinceCleanClose(file_);
    auto db = std::make_unique<Database>(file_);
    if (!unchanged) refuseDamagedDatabase(*db);
    // A new file is migrated in write-ahead mode without a sync per commit:
    // each migration stays one transaction, but the first start no longer
    // waits for some thirty syncs of a rollback journal. The first commit
    // under full sync below makes them durable with it.
    if (fresh) db->executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
    migrate(*db);
    // Write-ahead logging only once the file is known to be ours and current:
    // switching modes rewrites the header, and a refused file must stay as it was.
    db->executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    // The list figures read a whole company's invoices; with SQLite's 2 MB
    // default every such read goes back to the file. 32 MB holds the hot
    // part of a database of a hundred thousand invoices.
    db->executeScript("PRAGMA cache_size = -32768");
    db_ = std::move(db);
    return *db_;
}

}  // namespace tallyvane
