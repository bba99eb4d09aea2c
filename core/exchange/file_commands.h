#pragma once
// Every file the program writes or reads at a path the user picked: a
// backup written and read as text, binary files (the item template, a
// printed PDF). Writes replace a file only once the new one is complete,
// never the open database, and only regular files are written or read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane {

// The open database, whose file and -wal, -shm and -journal companions no
// write may replace, however a path names them (links included).
void protectDatabaseFile(const std::filesystem::path& database);

// The largest file readTextFile reads: a backup of many years fits well
// within it, and /dev/zero or a huge file picked by mistake is refused
// before it fills the memory.
constexpr std::uint64_t maxReadBytes = 512ull * 1024 * 1024;

// Who may read a file written anew: a backup holds every record, so its
// owner only; anything else (a template meant to be shared, a PDF) as the
// user's umask says. A file replaced keeps its own permissions.
enum class NewFileAccess { ownerOnly, umask };

// Writes the UTF-8 bytes of `contents` (no byte order mark) to `path`, as
// writeFileFrom does.
void writeTextFile(const std::string& path, std::string_view contents, NewFileAccess access = NewFileAccess::ownerOnly);

// Writes the file at `path` with the pieces `produce` hands to the sink it
// is given, in order, through a temporary file in the same folder that
// replaces `path` only once it is complete and synced: a failure (a full
// disk, an exception from `produce`) leaves any previous file as it was. A
// symbolic link stays and its target is replaced. Refuses, before writing,
// anything but a regular file and the open database with its companions.
// Fails with "Could not write PATH: " and the system's description, or
// with what `produce` threw.
using ByteSink = std::function<void(std::string_view)>;
void writeFileFrom(const std::string& path, const std::function<void(const ByteSink&)>& produce,
                   NewFileAccess access);

// As writeTextFile, with the bytes written as they are.
void writeBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     NewFileAccess access = NewFileAccess::umask);

// The whole file as text, unchanged (a byte order mark stays). Fails with
// "Could not read PATH: " and the system's description, or
// "stream did not contain valid UTF-8" when the bytes are not UTF-8.
std::string readTextFile(const std::string& path);

// The whole file's bytes. Fails as readTextFile does (except for UTF-8),
// when it is not a regular file, or when it is larger than `limit` bytes.
std::string readBinaryFile(const std::string& path, std::uint64_t limit);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace tallyvane
