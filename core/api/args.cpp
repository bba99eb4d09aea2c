#include "api/args.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <regex>

#include "error.h"

namespace tallyvane {

void badArgument(const std::string& name, const char* expected) {
    throw Error("Invalid argument '" + name + "': expected " + expected);
}

namespace {
const Json& member(const Json& object, const char* name, const char* expected) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) throw Error("Missing argument '" + std::string(name) + "' (" + expected + ")");
    return *it;
}
}  // namespace

bool Args::has(const char* name) const {
    const auto it = json_.find(name);
    return it != json_.end() && !it->is_null();
}

const Json& Args::raw(const char* name) const { return member(json_, name, "a value"); }

std::string Args::text(const char* name) const {
    const Json& v = member(json_, name, "a text");
    if (!v.is_string()) badArgument(name, "a text");
    return v.get<std::string>();
}

std::optional<std::string> Args::optionalText(const char* name) const {
    if (!has(name)) return std::nullopt;
    return text(name);
}

std::int64_t Args::integer(const char* name) const {
    const Json& v = member(json_, name, "an integer");
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
    }
    badArgument(name, "an integer");
}

std::optional<std::int64_t> Args::optionalInteger(const char* name) const {
    if (!has(name)) return std::nullopt;
    return integer(name);
}

double Args::number(const char* name) const {
    const Json& v = member(json_, name, "a number");
    if (!v.is_number()) badArgument(name, "a finite number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) badArgument(name, "a finite number");
    return d;
}

bool Args::boolean(const char* name) const {
    const Json& v = member(json_, name, "true or false");
    if (!v.is_boolean()) badArgument(name, "true or false");
    return v.get<bool>();
}

const Json& Args::object(const char* name) const {
    const Json& v = member(json_, name, "an object");
    if (!v.is_object()) badArgument(name, "an object");
    return v;
}

const Json& Args::array(const char* name) const {
    const Json& v = member(json_, name, "a list");
    if (!v.is_array()) badArgument(name, "a list");
    return v;
}

std::string Args::date(const char* name, const std::string& fallback) const {
    if (!has(name)) return fallback;
    const std::string value = text(name);
    static const std::regex iso(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(value, iso)) badArgument(name, "a date YYYY-MM-DD");
    return value;
}

}  // namespace tallyvane
