#pragma once
// Who may use the browser host: requests that name the address it serves
// (so a page whose own name resolves to 127.0.0.1 cannot) and carry the
// session token, as a cookie or a bearer header. Opening the printed address
// with ?token=… trades the token for the cookie.
#include <string>
#include <string_view>

namespace tallyvane {

constexpr const char* tokenCookieName = "tallyvane_token";

// Constant-time comparison, so the token cannot be guessed byte by byte.
bool sameToken(std::string_view a, std::string_view b);

// The value of `name` in a Cookie header, or "".
std::string cookieValue(std::string_view cookies, std::string_view name);

// The value of `name` in a request target's query ("/?token=abc"), or "".
std::string queryValue(std::string_view target, std::string_view name);

// The target without its query.
std::string_view targetPath(std::string_view target);

}  // namespace tallyvane
