#pragma once
// Typed access to an operation's arguments. Every accessor fails with a
// clear message naming the argument when it is missing or of the wrong type,
// before the operation has touched anything. The accessors also note which
// names the operation asked for, so that a misspelt argument is refused
// for every operation in one place (refuseUnread) instead of ignored.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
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
    // A calendar date "YYYY-MM-DD"; `fallback` when absent.
    std::string date(const char* name, const std::string& fallback) const;
    // As date, but required.
    std::string date(const char* name) const;

    // Fails with "Unknown argument 'NAME'" naming the first member that no
    // accessor asked for. The bridge calls it after every operation (whose
    // database writes it then undoes); an operation with an effect outside
    // the database calls it before that effect.
    void refuseUnread() const;

    // The whole object, for operations that read it member by member
    // themselves: every member then counts as read.
    const Json& json() const;
    // The name used in errors for member `name`.
    std::string qualified(std::string_view name) const;

private:
    const Json& read(const char* name) const;  // notes the name; the member or a null

    const Json& json_;
    std::string prefix_;
    mutable std::set<std::string, std::less<>> asked_;
    mutable bool askedAll_ = false;
};

// The same checks for a member of a nested object ("draft.customerId").
[[noreturn]] void badArgument(const std::string& name, const char* expected);

}  // namespace tallyvane
