#include "exchange/backup_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "error.h"

namespace tallyvane {
namespace {

// Deeper than any backup (row members are three levels below the top) and
// shallow enough that a value nested inside a row is written back out safely.
constexpr std::size_t maxDepth = 256;

using Sax = nlohmann::json_sax<nlohmann::json>;

// Walks the document's events, knowing at each value where it stands: the
// top object, the data object, a table array, a row object, a value kept as
// JSON text, or something skipped.
class BackupScanner final : public Sax {
public:
    // Checking pass: no outline yet, no rows handed on.
    BackupScanner() = default;
    // Reading pass: rows of the counted occurrences go to `onRow`.
    BackupScanner(const BackupOutline& plan, const RowHandler& onRow) : plan_(&plan), onRow_(&onRow) {}

    BackupOutline outline() const {
        BackupOutline result;
        const bool tablesValid = [&] {
            for (bool ok : tableValid_)
                if (!ok) return false;
            return true;
        }();
        result.valid = topIsObject_ && app_ == "tallyvane" && dataUsable_ && tablesValid;
        result.exportedAt = exportedAt_;
        result.dataOccurrence = dataCount_;
        result.tableOccurrence = tableCount_;
        result.tableRows = tableRows_;
        return result;
    }

    bool null() override { return scalar(Value()); }
    bool boolean(bool value) override { return scalar(Value(value ? 1 : 0)); }
    bool number_integer(number_integer_t value) override { return scalar(Value(static_cast<long long>(value))); }
    bool number_unsigned(number_unsigned_t value) override {
        return scalar(value <= static_cast<number_unsigned_t>(INT64_MAX) ? Value(static_cast<long long>(value))
                                                                         : Value(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return scalar(Value(value)); }
    bool string(string_t& value) override { return scalar(Value(std::move(value))); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        if (frame.kind == Kind::nested) {
            nested_.back().key = std::move(name);
            return true;
        }
        frame.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Kind { top, data, table, row, nested, skip };
    struct Frame {
        Kind kind;
        std::string key;      // the member being read (top, data and row objects)
        std::size_t table = 0;
        bool counted = false;  // a table or row whose rows are handed on
    };
    // A value inside a row member, built to be stored as its JSON text.
    struct NestedLevel {
        nlohmann::json value;
        std::string key;
    };

    // What a value opening here means, decided from the frame it sits in.
    enum class Place { root, app, exportedAt, data, table, element, cell, nested, other };

    Place place() const {
        if (frames_.empty()) return Place::root;
        const Frame& frame = frames_.back();
        switch (frame.kind) {
            case Kind::top:
                if (frame.key == "app") return Place::app;
                if (frame.key == "exportedAt") return Place::exportedAt;
                if (frame.key == "data") return Place::data;
                return Place::other;
            case Kind::data: return backupTableIndex(frame.key) ? Place::table : Place::other;
            case Kind::table: return Place::element;
            case Kind::row: return Place::cell;
            case Kind::nested: return Place::nested;
            case Kind::skip: return Place::other;
        }
        return Place::other;
    }

    void beginData() {
        ++dataCount_;
        dataUsable_ = false;
        tableCount_.fill(0);
        tableRows_.fill(0);
        tableValid_.fill(true);
    }

    // A table member opens: the last occurrence of each name is the one that counts.
    std::size_t beginTable() {
        const std::size_t table = *backupTableIndex(frames_.back().key);
        ++tableCount_[table];
        tableRows_[table] = 0;
        tableValid_[table] = true;
        return table;
    }

    bool countedTable(std::size_t table) const {
        return plan_ && frames_.size() >= 2 && dataCount_ == plan_->dataOccurrence &&
               tableCount_[table] == plan_->tableOccurrence[table];
    }

    bool scalar(Value value) {
        switch (place()) {
            case Place::root: return true;  // not an object: app is missing
            case Place::app: app_ = value.isText() ? std::optional(value.text()) : std::nullopt; return true;
            case Place::exportedAt:
                exportedAt_ = value.isText() ? std::optional(value.text()) : std::nullopt;
                return true;
            case Place::data: beginData(); return true;  // null or a scalar: not usable
            case Place::table: {
                const std::size_t table = beginTable();
                tableValid_[table] = value.isNull();
                return true;
            }
            case Place::element:
                tableValid_[frames_.back().table] = false;
                ++tableRows_[frames_.back().table];
                return true;
            case Place::cell: setCell(std::move(value)); return true;
            case Place::nested: addNested(toJson(value)); return true;
            case Place::other: return true;
        }
        return true;
    }

    bool open(bool object) {
        if (frames_.size() >= maxDepth) return false;
        Frame frame{Kind::skip, {}, 0, false};
        switch (place()) {
            case Place::root: topIsObject_ = object; frame.kind = object ? Kind::top : Kind::skip; break;
            case Place::app: app_.reset(); break;
            case Place::exportedAt: exportedAt_.reset(); break;
            case Place::data:
                beginData();
                dataUsable_ = true;  // an array passes too, holding no tables
                if (object) frame.kind = Kind::data;
                break;
            case Place::table: {
                const std::size_t table = beginTable();
                if (object) tableValid_[table] = false;
                else {
                    frame.kind = Kind::table;
                    frame.table = table;
                    frame.counted = countedTable(table);
                }
                break;
            }
            case Place::element: {
                const Frame& parent = frames_.back();
                ++tableRows_[parent.table];
                // An array counts as an object with no columns: nothing to insert.
                if (object) {
                    frame.kind = Kind::row;
                    frame.table = parent.table;
                    frame.counted = parent.counted;
                    if (frame.counted) row_.assign(backupTables()[parent.table].columns.size(), std::nullopt);
                }
                break;
            }
            case Place::cell:
                if (frames_.back().counted) {
                    frame.kind = Kind::nested;
                    nested_.push_back({object ? nlohmann::json::object() : nlohmann::json::array(), {}});
                }
                break;
            case Place::nested:
                frame.kind = Kind::nested;
                nested_.push_back({object ? nlohmann::json::object() : nlohmann::json::array(), {}});
                break;
            case Place::other: break;
        }
        frames_.push_back(std::move(frame));
        return true;
    }

    bool close() {
        const Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frame.kind == Kind::row && frame.counted) {
            bool any = false;
            for (const auto& cell : row_) any = any || cell.has_value();
            if (any) (*onRow_)(frame.table, tableRows_[frame.table], row_);
        } else if (frame.kind == Kind::nested) {
            nlohmann::json value = std::move(nested_.back().value);
            nested_.pop_back();
            if (nested_.empty()) setCell(Value(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
            else addNested(std::move(value));
        }
        return true;
    }

    void setCell(Value value) {
        const Frame& row = frames_.back();
        if (!row.counted) return;
        if (const auto column = backupTables()[row.table].columnIndex(row.key)) row_[*column] = std::move(value);
    }

    void addNested(nlohmann::json value) {
        NestedLevel& level = nested_.back();
        if (level.value.is_object()) level.value[level.key] = std::move(value);
        else level.value.push_back(std::move(value));
    }

    static nlohmann::json toJson(const Value& value) {
        if (value.isInteger()) return value.integer();
        if (value.isReal()) return value.real();
        if (value.isText()) return value.text();
        return nullptr;
    }

    const BackupOutline* plan_ = nullptr;
    const RowHandler* onRow_ = nullptr;
    std::vector<Frame> frames_;
    std::vector<NestedLevel> nested_;
    BackupRow row_;

    bool topIsObject_ = false;
    std::optional<std::string> app_;
    std::optional<std::string> exportedAt_;
    std::size_t dataCount_ = 0;
    bool dataUsable_ = false;
    std::array<std::size_t, backupTableCount> tableCount_{};
    std::array<std::size_t, backupTableCount> tableRows_{};
    std::array<bool, backupTableCount> tableValid_{};
};

// An input stream over bytes already in memory, without copying them.
class MemoryBuffer : public std::streambuf {
public:
    explicit MemoryBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// An input stream over an open file, read in large pieces. A read error ends
// the stream and is kept to be reported.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(int fd) : fd_(fd), buffer_(1 << 20) {}
    int error() const { return error_; }

protected:
    int_type underflow() override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            if (n <= 0) return traits_type::eof();
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(buffer_[0]);
        }
    }

private:
    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

std::string osError(int code) { return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"; }

bool runScanner(BackupInput& input, BackupScanner& scanner) {
    return input.parse([&](std::istream& stream) {
        return nlohmann::json::sax_parse(stream, &scanner, nlohmann::json::input_format_t::json, true);
    });
}

}  // namespace

BackupOutline outlineBackup(BackupInput& input) {
    BackupScanner scanner;
    if (!runScanner(input, scanner)) return {};
    return scanner.outline();
}

void readBackupRows(BackupInput& input, const BackupOutline& outline, const RowHandler& onRow) {
    BackupScanner scanner(outline, onRow);
    // The same document that was checked: a change in between is refused.
    if (!runScanner(input, scanner)) throw Error("invalid");
}

bool BackupText::parse(const std::function<bool(std::istream&)>& pass) {
    MemoryBuffer buffer(text_);
    std::istream stream(&buffer);
    return pass(stream);
}

bool BackupFileInput::parse(const std::function<bool(std::istream&)>& pass) {
    const auto fail = [&](const std::string& description) {
        throw Error("Could not read " + path_ + ": " + description);
    };
    if (path_.find('\0') != std::string::npos) fail("file name contained an unexpected NUL byte");
    // Non-blocking, so a named pipe cannot hold the worker before it is refused.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fail(osError(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(osError(errno));
    if (!S_ISREG(info.st_mode)) fail("not a regular file");
    FileBuffer buffer(fd);
    std::istream stream(&buffer);
    const bool parsed = pass(stream);
    if (buffer.error() != 0) fail(osError(buffer.error()));
    return parsed;
}

}  // namespace tallyvane
