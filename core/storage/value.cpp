/*
 * Converts a stored Value to the type a caller asks for, and finds a row's cell by column name.
 */
#include "storage/value.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace tallyvane {

std::int64_t Value::toInt() const {
    if (isInteger()) return integer();
    // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    if (isReal()) return static_cast<std::int64_t>(real());
    if (isText()) {
        std::int64_t out = 0;
        const auto& s = text();
        // from_chars leaves out at 0 on failure and stops at the first non-digit: "12abc" gives
        // 12, " 12" or "+12" give 0.
        std::from_chars(s.data(), s.data() + s.size(), out);
        return out;
    }
    return 0;
}

double Value::toDouble() const {
    if (isReal()) return real();
    if (isInteger()) return static_cast<double>(integer());
    if (isText()) {
        char* end = nullptr;
        const double d = std::strtod(text().c_str(), &end);
        return end == text().c_str() ? 0.0 : d;
    }
    return 0.0;
}

std::string Value::toText() const {
    if (isText()) return text();
    if (isInteger()) return std::to_string(integer());
    if (isReal()) {
        char buf[32];
        // Seventeen significant digits let the text round-trip: 0.1 prints as 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", real());
        return buf;
    }
    if (isBlob()) return std::string(blob().begin(), blob().end());
    return {};
}

// Linear search; with duplicate column names the first wins. Absent columns get a shared static
// null.
const Value& Row::operator[](std::string_view column) const {
    static const Value null;
    for (std::size_t i = 0; i < columns_->size(); ++i)
        if ((*columns_)[i] == column) return values_[i];
    return null;
}

}  // namespace tallyvane
