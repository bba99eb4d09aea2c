/*
 * Parses request credentials: compares tokens without an early exit and reads one named value from
 * a Cookie header or a query string. Both lookups share a splitter that walks `name=value` pairs
 * and returns the first match's value undecoded.
 */
#include "browser/request_access.h"

namespace tallyvane {

bool sameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Every byte pair is XORed into diff, so the loop's time depends on the length only, not on
    // where the first mismatch lies.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

namespace {

// The `name=value` pairs of `text` split at `separator`, spaces before a
// name ignored.
std::string pairValue(std::string_view text, char separator, std::string_view name) {
    std::size_t pos = 0;
    // `<=` lets a trailing empty part be visited; pos = end + 1 past the last part ends the loop.
    while (pos <= text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        const auto end = std::min(text.find(separator, pos), text.size());
        const std::string_view part = text.substr(pos, end - pos);
        // Needs `name=` at the part's start: for name "token", "tokenx=1" is skipped and "token="
        // yields "".
        if (part.size() > name.size() && part.starts_with(name) && part[name.size()] == '=')
            return std::string(part.substr(name.size() + 1));
        pos = end + 1;
    }
    return {};
}

}  // namespace

std::string cookieValue(std::string_view cookies, std::string_view name) { return pairValue(cookies, ';', name); }

std::string queryValue(std::string_view target, std::string_view name) {
    const auto question = target.find('?');
    return question == std::string_view::npos ? std::string() : pairValue(target.substr(question + 1), '&', name);
}

std::string_view targetPath(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace tallyvane
