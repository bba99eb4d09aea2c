#pragma once
// The whole-file check of a database that was not closed cleanly (a crash, a
// copy, another program), run on a read-only connection of its own beside the
// one that answers: on years of data it takes seconds, and the first screen
// does not wait for it. Writes wait for its end; a failure refuses the file
// from then on.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace tallyvane {

// How a file is checked on the connection given: the finding as a message,
// empty when the file passed. quickCheckFinding (file_health.h) in use.
using FileChecker = std::function<std::string(sqlite3*)>;

class FileCheck {
public:
    // Starts checking `file`, which a connection of this process has open.
    FileCheck(std::filesystem::path file, FileChecker checker);
    // Stops a check still running.
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    bool running() const;
    // Whether it has ended and found nothing.
    bool passed() const;
    // Returns once the check has passed; fails with its finding ("The
    // database file is damaged: ...") when it has not.
    void awaitPassed();
    // Fails with the finding when the check has ended in one; returns at once
    // otherwise.
    void refuseIfFailed() const;

private:
    void run(const std::filesystem::path& file, const FileChecker& checker);

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool running_ = true;
    std::string finding_;  // empty when it passed
    sqlite3* reader_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tallyvane
