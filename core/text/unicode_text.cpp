/*
 * UTF-8 text helpers that follow JavaScript string semantics: its whitespace set, trim and
 * language-independent lower-casing, plus repair of ill-formed bytes. matchesSearch combines trim
 * and lower-casing into the list search rule: a trimmed, lower-cased query must be a substring of
 * some lower-cased text.
 */
#include "text/unicode_text.h"

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <memory>

namespace tallyvane {
namespace {

}  // namespace

// The whitespace set JavaScript's trim removes, including the byte-order mark and the code point
// range 0x2000 to 0x200A.
bool isJsSpace(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
        case 0x3000: case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Lets lower-casing skip ICU for pure ASCII, the common case.
bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

struct CaseMapDeleter {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One case map per thread: opening one per call would dominate the cost of
// searching a long list. The root locale gives the language-independent
// mapping that JavaScript's toLowerCase uses.
UCaseMap* rootCaseMap() {
    thread_local std::unique_ptr<UCaseMap, CaseMapDeleter> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, CaseMapDeleter>(ucasemap_open("", 0, &status));
    }();
    return map.get();
}

}  // namespace

// Each sequence U8_NEXT rejects becomes the three replacement bytes; valid sequences are copied
// byte for byte, so well-formed input comes back unchanged.
std::string toWellFormedUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, length, c);
        if (c < 0) out += "\xEF\xBF\xBD";
        else out.append(bytes.data() + start, static_cast<std::size_t>(i - start));
    }
    return out;
}

// Ill-formed bytes give a negative code point, which is not a space, so trimming stops there.
// Example: "  ab " gives "ab"; all-space text gives an empty view.
std::string_view trimText(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (!isJsSpace(c)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        // U8_PREV never steps back past start, so the two ends cannot cross.
        U8_PREV(s, start, previous, c);
        if (!isJsSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string lowerText(std::string_view text) {
    std::string out;
    lowerTextInto(text, out);
    return out;
}

// out is overwritten, not appended to; reusing one string across calls avoids reallocating for
// every row.
void lowerTextInto(std::string_view text, std::string& out) {
    if (isAscii(text)) {
        out.assign(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return;
    }
    // Lower-casing can lengthen a text (U+0130 becomes two code points); one
    // retry with the size ICU asks for is always enough.
    out.resize(text.size() + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucasemap_utf8ToLower(rootCaseMap(), out.data(), static_cast<int32_t>(out.size()),
                                                    text.data(), static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow ICU returns the length it needs, so the second attempt gets an exact
            // buffer.
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) break;
        out.resize(static_cast<std::size_t>(length));
        return;
    }
    // Reached when ICU fails for a reason other than buffer size, or overflows twice.
    out.assign(text);  // ICU refused the text: compare it as it is
}

bool matchesSearch(std::string_view query, std::initializer_list<std::string_view> texts) {
    // A blank query such as "   " trims to empty and matches every text list, even an empty one.
    const std::string needle = lowerText(trimText(query));
    if (needle.empty()) return true;
    std::string lowered;
    for (const auto text : texts) {
        lowerTextInto(text, lowered);
        if (lowered.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tallyvane
