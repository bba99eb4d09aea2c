/*
 * Turns the bytes of a CSV file into UTF-8 text. A byte order mark picks UTF-8 or UTF-16 and is
 * dropped. Without a mark, NUL bytes pick UTF-16, with the byte order chosen by where the NULs
 * fall. Well-formed UTF-8 is kept as it is, and anything else is converted from Windows-1256 with
 * the flag set so the caller can warn the user.
 */
#include "exchange/import_text.h"

#include <unicode/ucnv.h>

#include <algorithm>

#include "error.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// `bytes` in the named encoding as UTF-8, through ICU's converters.
std::string toUtf8(std::string_view bytes, const char* encoding) {
    if (bytes.empty()) return {};
    const auto length = static_cast<std::int32_t>(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    // This first call has no output buffer and only measures the length. ICU reports that length
    // with U_BUFFER_OVERFLOW_ERROR, which is the expected status here and not a failure.
    const std::int32_t needed = ucnv_convert("UTF-8", encoding, nullptr, 0, bytes.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw Error("unreadable");
    std::string text(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    ucnv_convert("UTF-8", encoding, text.data(), needed, bytes.data(), length, &status);
    if (U_FAILURE(status)) throw Error("unreadable");
    return text;
}

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

ImportText decodeImportText(std::string_view bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF")) return {toWellFormedUtf8(bytes.substr(3))};
    if (startsWith(bytes, "\xFF\xFE")) return {toUtf8(bytes.substr(2), "UTF-16LE")};
    if (startsWith(bytes, "\xFE\xFF")) return {toUtf8(bytes.substr(2), "UTF-16BE")};
    if (bytes.find('\0') != std::string_view::npos) {
        // Latin text in UTF-16 has its NULs in the high bytes: odd places in little-endian order.
        std::size_t odd = 0, even = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0') ++(i % 2 ? odd : even);
        // For "A\0B\0" the NULs sit at indexes 1 and 3, so odd wins and little-endian is chosen; a
        // tie also picks little-endian.
        return {toUtf8(bytes, odd >= even ? "UTF-16LE" : "UTF-16BE")};
    }
    std::string utf8 = toWellFormedUtf8(bytes);
    // toWellFormedUtf8 replaces ill-formed sequences, so an unchanged result shows the bytes were
    // already UTF-8.
    if (utf8.size() == bytes.size() && std::equal(utf8.begin(), utf8.end(), bytes.begin())) return {std::move(utf8)};
    return {toUtf8(bytes, "windows-1256"), true};
}

}  // namespace tallyvane
