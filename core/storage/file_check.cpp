/*
 * Runs one FileChecker on its own thread against a read-only connection opened here. running_ and
 * finding_ change together under mutex_, which wakes awaitPassed through ended_. The destructor
 * interrupts that reader and joins, so a check never outlives its object.
 */
#include "storage/file_check.h"

#include <sqlite3.h>

#include "error.h"
#include "storage/file_health.h"

namespace tallyvane {

FileCheck::FileCheck(std::filesystem::path file, FileChecker checker)
    : thread_([this, file = std::move(file), checker = std::move(checker)] { run(file, checker); }) {}

FileCheck::~FileCheck() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Interrupting makes a long check return early, so the join below does not wait for the
        // whole file.
        if (reader_) sqlite3_interrupt(reader_);
    }
    thread_.join();
}

void FileCheck::run(const std::filesystem::path& file, const FileChecker& checker) {
    std::string finding;
    sqlite3* reader = nullptr;
    if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        finding = damagedFileMessage(reader ? sqlite3_errmsg(reader) : "it cannot be opened");
    } else {
        {
            std::lock_guard lock(mutex_);
            reader_ = reader;
            // Catches a destructor that set stopping_ before this handle was published in reader_.
            if (stopping_) sqlite3_interrupt(reader);
        }
        finding = checker(reader);
    }
    std::lock_guard lock(mutex_);
    // reader_ is cleared under the lock before closing, so the destructor never interrupts a
    // closed handle.
    reader_ = nullptr;
    sqlite3_close_v2(reader);
    running_ = false;
    finding_ = std::move(finding);
    ended_.notify_all();
}

bool FileCheck::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool FileCheck::passed() const {
    std::lock_guard lock(mutex_);
    return !running_ && finding_.empty();
}

void FileCheck::awaitPassed() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return !running_; });
    if (!finding_.empty()) throw Error(finding_);
}

void FileCheck::refuseIfFailed() const {
    std::lock_guard lock(mutex_);
    if (!running_ && !finding_.empty()) throw Error(finding_);
}

}  // namespace tallyvane
