#pragma once
// Checks made before the first write to a database file, so that a damaged
// file is refused exactly as it was found instead of being written over,
// which could make the damage permanent.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace tallyvane {

// Fails when the file is shorter than the page count its header declares
// times the page size (a copy cut short, a full disk): SQLite would read the
// missing end as zeros, and the next write would grow the file back over
// them. A missing or empty file is a new one; a file with a write-ahead log
// or journal still to replay is left to SQLite's own recovery, since a
// checkpoint cut short may leave the header ahead of the file until then.
void refuseTruncatedFile(const std::filesystem::path& file);

// SQLite's first finding of `PRAGMA quick_check` as "The database file is
// damaged: ...", or empty when it says "ok".
std::string quickCheckFinding(sqlite3* db);
// "The database file is damaged: " and `detail`.
std::string damagedFileMessage(std::string_view detail);

// The file as this program left it at a clean close: its device, inode,
// size and modification time, kept beside it. While the file still matches,
// nothing has written to it since, and the whole-file check that takes
// seconds on years of data can be skipped at the next start. Failures to
// keep the record only cost that check, so they are ignored.
void recordCleanClose(const std::filesystem::path& file) noexcept;
bool unchangedSinceCleanClose(const std::filesystem::path& file) noexcept;

// Which file a path names: its device and inode. A copy renamed over the
// path, as sync tools do, is another file; so is none at all.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) noexcept;

// The file this program opened, kept beside it, so that the write-ahead log
// a crash leaves behind is replayed only onto the file it was written for.
// Failures to keep the record only cost that protection, so they are ignored.
void recordOpenedFile(const std::filesystem::path& file, const FileIdentity& identity) noexcept;

// Renames a left-over write-ahead log to "FILE-wal.from-another-file" (and
// drops its index) when the record says it was written for another file
// than the one at the path now: replaying it would write another
// database's pages into this one. Without a record nothing is moved.
void setAsideForeignLog(const std::filesystem::path& file);

}  // namespace tallyvane
