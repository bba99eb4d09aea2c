#pragma once
// Typed access to an operation's arguments. Every accessor fails with a
// clear message naming the argument when it is missing or of the wrong type,
// before the operation has touched anything.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace tallyvane {

class Args {
public:
    explicit Args(const Json& object) : json_(object) {}
    // The members of a nested object, named in errors as "prefix.member".
    Args(const Json& object, std::string prefix) : json_(object), prefix_(std::move(prefix)) {}
    // The object argument `name` as Args of its own; fails when it is not an object.
    Args nested(const char* name) const;

    // Fails naming the first member that is not one of `names`, so that a
    // misspelt field is refused instead of silently ignored.
    void allowOnly(std::initializer_list<std::string_view> names) const;

    bool has(const char* name) const;  // present and not null
    const Json& raw(const char* name) const;  // required, any type

    std::string text(const char* name) const;
    std::optional<std::string> optionalText(const char* name) const;
    std::int64_t integer(const char* name) const;
    std::optional<std::int64_t> optionalInteger(const char* name) const;
    double number(const char* name) const;  // finite
    bool boolean(const char* name) const;
    const Json& object(const char* name) const;
    const Json& array(const char* name) const;
    // A calendar date "YYYY-MM-DD"; `today` when absent.
    std::string date(const char* name, const std::string& fallback) const;

    const Json& json() const { return json_; }
    // The name used in errors for member `name`.
    std::string qualified(std::string_view name) const;

private:
    const Json& json_;
    std::string prefix_;
};

// The same checks for a member of a nested object ("draft.customerId").
[[noreturn]] void badArgument(const std::string& name, const char* expected);

}  // namespace tallyvane
