/*
 * Decides whether an address may be handed on. It checks the scheme's syntax first, then the
 * scheme against a fixed list, then every character of the address. It returns a refusal text, or
 * nothing when the address is accepted.
 */
#include "desktop/url_policy.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tallyvane {

std::optional<std::string> urlRefusal(std::string_view url) {
    const std::string refusal = "Only http, https, mailto and tel addresses can be opened: " + std::string(url);
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return refusal;
    std::string scheme;
    for (const char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return refusal;
        // Letters are lowered as they are checked, so "HTTPS:" is compared as "https".
        scheme += static_cast<char>(std::tolower(u));
    }
    static constexpr std::array<std::string_view, 4> allowed{"http", "https", "mailto", "tel"};
    if (std::find(allowed.begin(), allowed.end(), scheme) == allowed.end()) return refusal;
    // A control character would be cut or reinterpreted by the handler.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return "The address contains a control character";
    return std::nullopt;
}

}  // namespace tallyvane
