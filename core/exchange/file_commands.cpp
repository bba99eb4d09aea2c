#include "exchange/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

void writeBytes(const std::string& path, const char* data, std::size_t size) {
    const auto fail = [&](const std::string& description) {
        throw Error("Could not write " + shownPath(path) + ": " + description);
    };
    if (hasNul(path)) fail(nulInPath);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) fail(osError(errno));
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(file.get(), data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(osError(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (file.close() != 0) fail(osError(errno));
}

}  // namespace

void writeTextFile(const std::string& path, std::string_view contents) {
    writeBytes(path, contents.data(), contents.size());
}

void writeBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string readTextFile(const std::string& path) {
    const auto fail = [&](const std::string& description) {
        throw Error("Could not read " + shownPath(path) + ": " + description);
    };
    if (hasNul(path)) fail(nulInPath);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail(osError(errno));
    std::string contents;
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(osError(errno));
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    if (!isValidUtf8(contents)) fail("stream did not contain valid UTF-8");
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
