#pragma once
// Typed access to an operation's arguments. Every accessor fails with a
// clear message naming the argument when it is missing or of the wrong type,
// before the operation has touched anything.
#include <cstdint>
#include <optional>
#include <string>

#include "json.h"

namespace tallyvane {

class Args {
public:
    explicit Args(const Json& object) : json_(object) {}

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

private:
    const Json& json_;
};

// The same checks for a member of a nested object ("draft.customerId").
[[noreturn]] void badArgument(const std::string& name, const char* expected);

}  // namespace tallyvane
