#pragma once
// A value as SQLite stores it: null, integer, real, text or blob. Parameters
// are passed as Values and row cells come back as Values, so the storage
// class of what was stored is never lost (COUNT(*) is an integer, a REAL
// column holding 12 is the real 12.0).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallyvane {

using Blob = std::vector<std::uint8_t>;

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(long v) : v_(std::int64_t{v}) {}
    Value(long long v) : v_(std::int64_t{v}) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Blob v) : v_(std::move(v)) {}
    Value(bool) = delete;  // booleans are never stored; say 0 or 1

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isBlob() const { return std::holds_alternative<Blob>(v_); }

    // Defensive conversions, as callers read counts, amounts and ids: null
    // and unparsable text count as 0, reals and integers convert.
    std::int64_t toInt() const;
    double toDouble() const;
    // Text as stored; a number's decimal form; null gives "".
    std::string toText() const;

    const std::string& text() const { return std::get<std::string>(v_); }
    const Blob& blob() const { return std::get<Blob>(v_); }
    std::int64_t integer() const { return std::get<std::int64_t>(v_); }
    double real() const { return std::get<double>(v_); }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, Blob> v_;
};

using Params = std::vector<Value>;

// One result row. Column names are shared by all rows of one result.
class Row {
public:
    Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    // The cell of the named column; a null Value when the column is absent.
    const Value& operator[](std::string_view column) const;
    const Value& at(std::size_t index) const { return values_.at(index); }
    std::size_t size() const { return values_.size(); }
    const std::vector<std::string>& columns() const { return *columns_; }

private:
    std::shared_ptr<const std::vector<std::string>> columns_;
    std::vector<Value> values_;
};

using Rows = std::vector<Row>;

}  // namespace tallyvane
