#include "exchange/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <cstring>
#include <mutex>

#include "error.h"

namespace tallyvane {
namespace {

// The operating system's text for an error number, in the form users of
// the file commands see: "No such file or directory (os error 2)".
std::string osError(int code) { return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"; }

// open(2) stops at the first NUL, so such a path would name another file.
// The path is shown with its NULs spelled out, since an error text ends at
// its first NUL.
constexpr const char* nulInPath = "file name contained an unexpected NUL byte";
bool hasNul(const std::string& path) { return path.find('\0') != std::string::npos; }
std::string shownPath(const std::string& path) {
    std::string shown;
    for (const char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a deferred write may only show here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A new file beside `target`, removed again unless it was renamed over it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        path_ = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".tallyvane-XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !renamed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    int fd() const { return fd_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    int renameTo(const std::string& target) {
        const int result = ::rename(path_.c_str(), target.c_str());
        renamed_ = result == 0;
        return result;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

std::mutex protectedMutex;
std::filesystem::path protectedDatabase;

// Whether `target` is the database file or one of its companions, by
// device and inode when they exist (hard and symbolic links alike) and by
// resolved name when they do not yet.
bool isDatabaseFile(const std::string& target) {
    std::filesystem::path database;
    {
        std::lock_guard lock(protectedMutex);
        database = protectedDatabase;
    }
    if (database.empty()) return false;
    std::error_code ec;
    const auto resolvedTarget = std::filesystem::weakly_canonical(target, ec);
    struct stat targetInfo {};
    const bool targetExists = ::stat(target.c_str(), &targetInfo) == 0;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = database;
        companion += suffix;
        struct stat info {};
        if (targetExists && ::stat(companion.c_str(), &info) == 0 && info.st_dev == targetInfo.st_dev &&
            info.st_ino == targetInfo.st_ino)
            return true;
        std::error_code companionError;
        if (!ec && std::filesystem::weakly_canonical(companion, companionError) == resolvedTarget) return true;
    }
    return false;
}

// The file a symbolic link at `path` finally names, or `path` itself.
std::string linkTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code ec;
    const auto resolved = std::filesystem::canonical(path, ec);
    return ec ? path : resolved.string();
}

// The process's umask, read without changing it (umask(2) would, for a
// moment, for every thread); 022 where the kernel does not tell.
mode_t userUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// Makes a rename durable: until its folder is synced, a power cut may
// bring back the previous file, or none.
void syncFolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());  // some file systems cannot sync a folder; the file itself is synced
}

}  // namespace

void protectDatabaseFile(const std::filesystem::path& database) {
    std::lock_guard lock(protectedMutex);
    protectedDatabase = database;
}

void writeFileFrom(const std::string& path, const std::function<void(const ByteSink&)>& produce,
                   NewFileAccess access) {
    const auto fail = [&](const std::string& description) {
        throw Error("Could not write " + shownPath(path) + ": " + description);
    };
    if (hasNul(path)) fail(nulInPath);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) fail(osError(EISDIR));
    if (exists && !S_ISREG(existing.st_mode)) fail("not a regular file");
    if (isDatabaseFile(path)) fail("this is the open database of Tallyvane; choose another file");
    // A link the user keeps (a file in a synced folder, say) stays a link:
    // the file it points to is the one replaced.
    const std::string target = linkTarget(path);
    TemporaryFile temp(target);
    if (temp.fd() < 0) fail(osError(errno));
    produce([&](std::string_view bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(temp.fd(), bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(osError(errno));
            }
            written += static_cast<std::size_t>(n);
        }
    });
    // The temporary file is created for its owner only.
    const mode_t mode = exists ? existing.st_mode & 07777 : access == NewFileAccess::umask ? 0666 & ~userUmask() : 0600;
    if (::fchmod(temp.fd(), mode) != 0) fail(osError(errno));
    if (::fsync(temp.fd()) != 0 || temp.close() != 0) fail(osError(errno));
    if (temp.renameTo(target) != 0) fail(osError(errno));
    syncFolderOf(target);
}

namespace {

void writeBytes(const std::string& path, const char* data, std::size_t size, NewFileAccess access) {
    writeFileFrom(path, [&](const ByteSink& sink) { sink(std::string_view(data, size)); }, access);
}

}  // namespace

void writeTextFile(const std::string& path, std::string_view contents, NewFileAccess access) {
    writeBytes(path, contents.data(), contents.size(), access);
}

void writeBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes, NewFileAccess access) {
    writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), access);
}

std::string readBinaryFile(const std::string& path, std::uint64_t limit) {
    const auto fail = [&](const std::string& description) {
        throw Error("Could not read " + shownPath(path) + ": " + description);
    };
    if (hasNul(path)) fail(nulInPath);
    // Without blocking: a pipe with no writer must not hold the caller.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) fail(osError(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) fail(osError(errno));
    if (S_ISDIR(info.st_mode)) fail(osError(EISDIR));
    if (!S_ISREG(info.st_mode)) fail("not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > limit) fail("larger than " + std::to_string(limit >> 20) + " MB");
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(osError(errno));
        }
        if (n == 0) break;
        if (contents.size() + static_cast<std::size_t>(n) > limit) fail("larger than " + std::to_string(limit >> 20) + " MB");
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    return contents;
}

std::string readTextFile(const std::string& path) {
    std::string contents = readBinaryFile(path, maxReadBytes);
    if (!isValidUtf8(contents)) throw Error("Could not read " + shownPath(path) + ": stream did not contain valid UTF-8");
    return contents;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;       // overlong
            else if (c == 0xED) high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;       // overlong
            else if (c == 0xF4) high = 0x8F; // above U+10FFFF
        } else
            return false;
        if (static_cast<std::size_t>(end - p) < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (std::size_t i = 2; i < length; ++i)
            if (!continuation(p[i])) return false;
        p += length;
    }
    return true;
}

}  // namespace tallyvane
