#pragma once
// The per-company invoice design: its default record, permitted values and
// the normalisation every stored design goes through. Pure functions; no
// error ever leaves this unit: whatever was stored falls back field by field.
#include <string_view>

#include "json.h"

namespace tallyvane {

// The 56 fields in their defined order (the stored JSON keeps that order).
const Json& defaultDesign();

// A complete, valid design from any parsed value.
Json normalizeDesign(const Json& value);

// The design from the stored column text: empty or broken JSON gives the
// defaults, anything else is normalised.
Json parseStoredDesign(std::string_view text);

}  // namespace tallyvane
