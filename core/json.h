#pragma once
// Records travel as ordered JSON objects so that key order (the design
// record's field order, for one) survives a round trip.
#include <nlohmann/json_fwd.hpp>

namespace tallyvane {
using Json = nlohmann::ordered_json;
}
