#include "storage/file_health.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

#include "error.h"

namespace tallyvane {
namespace {

constexpr const char* damaged = "The database file is damaged: ";

// Reads `count` bytes most significant first: {0x10, 0x00} gives 4096.
std::uint64_t bigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

std::filesystem::path closeRecord(const std::filesystem::path& file) {
    std::filesystem::path record = file;
    record += "-closed";
    return record;
}

// "device inode size seconds nanoseconds", or empty when the file cannot be read.
std::string identity(const std::filesystem::path& file) {
    struct stat info {};
    // Empty means unknown: recordCleanClose then writes nothing and unchangedSinceCleanClose
    // answers false.
    if (::stat(file.c_str(), &info) != 0) return {};
    std::ostringstream text;
    text << info.st_dev << ' ' << info.st_ino << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << ' '
         << info.st_mtim.tv_nsec;
    return text.str();
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path named = file;
    named += suffix;
    return named;
}

// Only device and inode, so a file that grows or is written in place keeps this identity, unlike
// the clean-close text.
std::string identityText(const FileIdentity& identity) {
    return std::to_string(identity.device) + ' ' + std::to_string(identity.inode);
}

bool hasContent(const std::filesystem::path& file) {
    std::error_code ec;
    // On failure file_size returns the all-ones value, which is above zero, so !ec is what makes a
    // missing file count as empty.
    return std::filesystem::file_size(file, ec) > 0 && !ec;
}

}  // namespace

void refuseTruncatedFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return;
    for (const char* pending : {"-wal", "-journal"}) {
        std::filesystem::path companion = file;
        companion += pending;
        if (hasContent(companion)) return;
    }
    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return;  // SQLite says what it is
    // The page count at offset 28 is only kept by writers that also store
    // the change counter at offset 92 (every SQLite since 3.7.0).
    if (bigEndian(&header[24], 4) != bigEndian(&header[92], 4)) return;
    // The two bytes at offset 16 give the page size, where the value 1 stands for 65536; bytes
    // 0x00 0x01 therefore read as 65536, not 1.
    const std::uint64_t pageSize = header[16] == 0 && header[17] == 1 ? 65536 : bigEndian(&header[16], 2);
    // Example: 4096-byte pages and a page count of 300 declare 1,228,800 bytes, so a file of
    // 1,000,000 bytes is refused.
    const std::uint64_t declared = pageSize * bigEndian(&header[28], 4);
    if (size < declared)
        throw Error(std::string(damaged) + "it is " + std::to_string(size) + " bytes long, but its header declares " +
                    std::to_string(declared) + " bytes (the end of the file is missing)");
}

std::string damagedFileMessage(std::string_view detail) { return damaged + std::string(detail); }

std::string quickCheckFinding(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::string finding;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        finding = sqlite3_errmsg(db);
    } else {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            finding = text ? text : "";
            if (finding == "ok") finding.clear();
        } else if (rc != SQLITE_DONE) {
            finding = sqlite3_errmsg(db);
        }
    }
    // Runs on both paths; after a failed prepare stmt is null, which finalize accepts.
    sqlite3_finalize(stmt);
    return finding.empty() ? finding : damagedFileMessage(finding);
}

void recordCleanClose(const std::filesystem::path& file) noexcept {
    try {
        const std::string now = identity(file);
        if (now.empty()) return;
        std::filesystem::path partial = closeRecord(file);
        // Written under a temporary name and renamed over the record, so a crash mid-write leaves
        // the old record or none under the real name, never half a record.
        partial += ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << now;
            if (!out.flush()) return;
        }
        std::error_code ec;
        std::filesystem::rename(partial, closeRecord(file), ec);
    } catch (...) {
        // Without the record the next start checks the whole file: slower, never wrong.
    }
}

bool unchangedSinceCleanClose(const std::filesystem::path& file) noexcept {
    try {
        std::ifstream in(closeRecord(file), std::ios::binary);
        const std::string recorded{std::istreambuf_iterator<char>(in), {}};
        const std::string now = identity(file);
        // A missing record reads as empty text and so never matches a readable file.
        return !now.empty() && recorded == now;
    } catch (...) {
        return false;
    }
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) noexcept {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void recordOpenedFile(const std::filesystem::path& file, const FileIdentity& identity) noexcept {
    try {
        const std::filesystem::path record = withSuffix(file, "-opened");
        const std::filesystem::path partial = withSuffix(file, "-opened.partial");
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << identityText(identity);
            if (!out.flush()) return;
        }
        std::error_code ec;
        std::filesystem::rename(partial, record, ec);
    } catch (...) {
        // Without the record a left-over log is replayed as SQLite would.
    }
}

void setAsideForeignLog(const std::filesystem::path& file) {
    const std::filesystem::path log = withSuffix(file, "-wal");
    if (!hasContent(log)) return;
    std::ifstream in(withSuffix(file, "-opened"), std::ios::binary);
    if (!in) return;
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};
    const auto now = fileIdentity(file);
    // The path still names the file the log was written for, so the log stays for replay; a
    // missing file has no identity and counts as another file.
    if (now && recorded == identityText(*now)) return;
    std::error_code ec;
    std::filesystem::rename(log, withSuffix(file, "-wal.from-another-file"), ec);
    if (ec) throw Error("Could not set aside " + log.string() + ", written for another file: " + ec.message());
    // The index belongs to the log just moved; a failure to remove it is not checked.
    std::filesystem::remove(withSuffix(file, "-shm"), ec);
}

}  // namespace tallyvane
