#include "json_parse.h"

#include <nlohmann/json.hpp>

#include "error.h"

namespace tallyvane {
namespace {

// The parser itself keeps its own stack; the callback refuses the first
// container that opens too deep, before anything is built beneath it.
bool withinDepth(int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxJsonDepth)
        throw Error("The JSON text is nested more than " + std::to_string(maxJsonDepth) + " levels deep");
    return true;
}

}  // namespace

Json parseJson(std::string_view text) { return Json::parse(text, withinDepth); }

Json parseJsonOrDiscarded(std::string_view text) {
    try {
        return Json::parse(text, withinDepth, false);
    } catch (const Error&) {
        return Json(Json::value_t::discarded);
    }
}

}  // namespace tallyvane
