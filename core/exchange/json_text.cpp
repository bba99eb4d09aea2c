/*
 * Writes JSON strings and numbers by hand. Strings are escaped byte by byte after any ill-formed
 * UTF-8 is repaired. Numbers are rebuilt from the shortest round-trip digits that to_chars gives,
 * then laid out by JavaScript's rules for plain digits, a decimal point or an exponent.
 */
#include "exchange/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "exchange/file_commands.h"
#include "text/unicode_text.h"

namespace tallyvane {

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string wellFormed;
    // wellFormed owns the repaired text for the rest of the call, because `text` then views into
    // it.
    if (!isValidUtf8(text)) text = wellFormed = toWellFormedUtf8(text);
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else
                    out += ch;
        }
    }
    out += '"';
}

std::string jsNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // This also catches -0, which would otherwise be written with a sign.
    if (value == 0) return "0";
    // The shortest digits that read back as `value`, and their exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Example: 1234.5 gives "1.2345e+03": digits "12345", exponent 3, n 4, k 5, and the second
    // branch writes "1234.5". 100 gives "1e+02": n 3, k 1, and the first branch pads it to "100".
    const int n = exponent + 1;  // the point stands after n digits
    const int k = static_cast<int>(digits.size());

    std::string out = value < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

void appendJsonNumber(std::string& out, double value) {
    // JSON has no NaN or Infinity, so non-finite values are written as null.
    if (std::isfinite(value)) out += jsNumberText(value);
    else out += "null";
}

}  // namespace tallyvane
