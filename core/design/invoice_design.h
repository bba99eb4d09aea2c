#pragma once
// The per-company invoice design: its default record, permitted values and
// the normalisation every stored design goes through. Pure functions; no
// error ever leaves this unit: whatever was stored falls back field by field.
#include <array>
#include <string_view>

#include "json.h"

namespace tallyvane {

// The 56 fields in their defined order (the stored JSON keeps that order).
const Json& defaultDesign();

// A complete, valid design from any parsed value.
Json normalizeDesign(const Json& value);

// Pictures live inline: a stored picture is a data:image/ address or empty,
// never an address the page would fetch from elsewhere.
bool isPictureData(std::string_view text);

// The design's picture fields (watermark, signature, stamp).
const std::array<const char*, 3>& designPictureFields();

// The first picture field of a design object that holds anything but a
// picture's data, or nullptr.
const char* foreignPictureField(const Json& design);

// The design from the stored column text: empty or broken JSON gives the
// defaults, anything else is normalised.
Json parseStoredDesign(std::string_view text);

}  // namespace tallyvane
