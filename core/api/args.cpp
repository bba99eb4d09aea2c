/*
 * Implements the Args accessors. Each accessor goes through `read`, which notes the name in
 * `asked_` and returns the member or a shared static null. `member` then turns that null into a
 * "Missing argument" error, and the type check after it throws through badArgument. Nested Args
 * carry a dotted prefix, so errors name "draft.customerId". `json()` marks every member as read,
 * which makes refuseUnread pass. allowOnly checks names on its own, without recording any of them
 * as asked.
 */
#include "api/args.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "error.h"
#include "records/money.h"

namespace tallyvane {

// Always throws, with a message such as "Invalid argument 'draft.taxRate': expected a finite
// number".
void badArgument(const std::string& name, const char* expected) {
    throw Error("Invalid argument '" + name + "': expected " + expected);
}

std::string Args::qualified(std::string_view name) const {
    return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
}

Args Args::nested(const char* name) const { return Args(object(name), qualified(name)); }

// Leaves `asked_` untouched, so a name it allows still has to be read by an accessor to get past
// refuseUnread.
void Args::allowOnly(std::initializer_list<std::string_view> names) const {
    for (const auto& item : json_.items()) {
        bool known = false;
        for (const auto n : names) known = known || item.key() == n;
        if (!known) throw Error("Unknown argument '" + qualified(item.key()) + "'");
    }
}

const Json& Args::json() const {
    askedAll_ = true;
    return json_;
}

// After json() handed out the whole object, the operation read it itself, so nothing counts as
// unread.
void Args::refuseUnread() const {
    if (askedAll_) return;
    for (const auto& item : json_.items())
        if (!asked_.contains(item.key())) throw Error("Unknown argument '" + qualified(item.key()) + "'");
}

// The name is noted even when the member is absent. A member present with a JSON null returns
// itself, which is null, so every accessor treats it as absent.
const Json& Args::read(const char* name) const {
    static const Json null;
    asked_.emplace(name);
    const auto it = json_.find(name);
    return it == json_.end() ? null : *it;
}

namespace {
// Covers both an absent member and an explicit null, e.g. "Missing argument 'draft.dueDate' (a
// date...)".
const Json& member(const Json& value, const Args& args, const char* name, const char* expected) {
    if (value.is_null()) throw Error("Missing argument '" + args.qualified(name) + "' (" + expected + ")");
    return value;
}
}  // namespace

bool Args::has(const char* name) const { return !read(name).is_null(); }

const Json& Args::raw(const char* name) const { return member(read(name), *this, name, "a value"); }

std::string Args::text(const char* name) const {
    const Json& v = member(read(name), *this, name, "a text");
    if (!v.is_string()) badArgument(qualified(name), "a text");
    return v.get<std::string>();
}

// Absent or null gives nullopt, but a present member of the wrong type still throws through text.
std::optional<std::string> Args::optionalText(const char* name) const {
    if (!has(name)) return std::nullopt;
    return text(name);
}

std::int64_t Args::integer(const char* name) const {
    const Json& v = member(read(name), *this, name, "an integer");
    // Unsigned values above the signed range would wrap to negatives.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        badArgument(qualified(name), "an integer");
    if (v.is_number_integer()) return v.get<std::int64_t>();
    // Whole floats are accepted: 3.0 gives 3, while 3.5, NaN and 1e16 are refused. The 9.0e15
    // bound keeps every accepted value exactly representable in a double.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
    }
    badArgument(qualified(name), "an integer");
}

std::optional<std::int64_t> Args::optionalInteger(const char* name) const {
    if (!has(name)) return std::nullopt;
    return integer(name);
}

// Integer JSON values pass is_number and are converted to double.
double Args::number(const char* name) const {
    const Json& v = member(read(name), *this, name, "a number");
    if (!v.is_number()) badArgument(qualified(name), "a finite number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) badArgument(qualified(name), "a finite number");
    return d;
}

bool Args::boolean(const char* name) const {
    const Json& v = member(read(name), *this, name, "true or false");
    if (!v.is_boolean()) badArgument(qualified(name), "true or false");
    return v.get<bool>();
}

const Json& Args::object(const char* name) const {
    const Json& v = member(read(name), *this, name, "an object");
    if (!v.is_object()) badArgument(qualified(name), "an object");
    return v;
}

const Json& Args::array(const char* name) const {
    const Json& v = member(read(name), *this, name, "a list");
    if (!v.is_array()) badArgument(qualified(name), "a list");
    return v;
}

// The fallback applies only when the member is absent or null. A present but malformed date still
// fails.
std::string Args::date(const char* name, const std::string& fallback) const {
    return has(name) ? date(name) : fallback;
}

std::string Args::date(const char* name) const {
    const std::string value = text(name);
    if (!isCalendarDate(value)) badArgument(qualified(name), "a date YYYY-MM-DD");
    return value;
}

}  // namespace tallyvane
