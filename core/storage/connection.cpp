#include "storage/connection.h"

#include <cstdlib>
#include <system_error>

#include "error.h"
#include "storage/database.h"
#include "storage/file_check.h"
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

Connection::Connection(std::filesystem::path file, FileChecker checker)
    : file_(std::move(file)), checker_(std::move(checker)) {}
Connection::~Connection() {
    if (!db_) return;
    // Only a file that passed its check, and that is still the file this
    // program opened, is recorded as closed cleanly.
    const bool passed = !check_ || check_->passed();
    const bool same = isOpenedFile();
    check_.reset();
    db_.reset();  // closing checkpoints the log into the file: record the file after it
    if (passed && same) recordCleanClose(file_);
}

bool Connection::isOpenedFile() const { return opened_ && fileIdentity(file_) == opened_; }

void Connection::requireOpenedFile() const {
    if (db_ && !isOpenedFile())
        throw Error(file_.filename().string() + " was moved or replaced by another program; restart Tallyvane");
}

bool Connection::checking() {
    std::lock_guard lock(mutex_);
    return check_ && check_->running();
}

namespace {

// Whether opening `db` writes nothing to it: it is in write-ahead mode and
// has no migration to apply. Unreadable answers count as writing, so that
// such a file meets the check before anything else.
bool opensWithoutWriting(Database& db) {
    try {
        const Rows mode = db.select("PRAGMA journal_mode");
        return !mode.empty() && mode.front().at(0).toText() == "wal" && !migrationsPending(db);
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

Database& Connection::database() {
    std::lock_guard lock(mutex_);
    if (db_) {
        if (check_) check_->refuseIfFailed();
        return *db_;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) throw Error("Could not create " + file_.parent_path().string() + ": " + ec.message());
    const bool fresh = !std::filesystem::exists(file_, ec) || std::filesystem::file_size(file_, ec) == 0;
    setAsideForeignLog(file_);
    refuseTruncatedFile(file_);
    // Checked whole unless it is exactly as this program closed it last.
    const bool unchanged = unchangedSinceCleanClose(file_);
    auto db = std::make_unique<Database>(file_);
    // On years of data the check takes seconds: where nothing is written
    // before it ends, the first screen is answered meanwhile.
    const bool checkAside = !unchanged && !fresh && opensWithoutWriting(*db);
    if (!unchanged && !checkAside)
        if (std::string finding = checker_(db->handle()); !finding.empty()) throw Error(finding);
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
    if (checkAside) {
        check_ = std::make_unique<FileCheck>(file_, checker_);
        db->setWriteGate([check = check_.get()] { check->awaitPassed(); });
    }
    opened_ = fileIdentity(file_);
    if (opened_) recordOpenedFile(file_, *opened_);
    db_ = std::move(db);
    return *db_;
}

}  // namespace tallyvane
