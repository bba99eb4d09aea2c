#pragma once
// Which addresses the desktop host hands to the system's default handler.
// A page must not be able to make us launch arbitrary programs, so only
// web, mail and telephone addresses qualify.
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane {

// The reason `url` may not be opened, or nothing when it may: its scheme
// must be http, https, mailto or tel (in any letter case).
std::optional<std::string> urlRefusal(std::string_view url);

}  // namespace tallyvane
