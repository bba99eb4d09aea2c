#pragma once
// Parsing JSON text that comes from outside (requests, stored designs,
// backups). Nesting is bounded while parsing, so that no later walk over the
// value (copying, printing, comparing) can run out of stack however deep
// the text was nested.
#include <string_view>

#include "json.h"

namespace tallyvane {

// Far deeper than any record of this system, shallow enough for any walk.
constexpr int maxJsonDepth = 256;

// The parsed value. Fails with Error "The JSON text is nested more than 256
// levels deep", or with the parser's own exception when it is not JSON.
Json parseJson(std::string_view text);

// As parseJson, but a discarded value (is_discarded()) instead of failing.
Json parseJsonOrDiscarded(std::string_view text);

}  // namespace tallyvane
