/*
 * Checks how Args reads numbers and integers and restricts an object's members. Each read that
 * should fail is run through a helper that catches the thrown Error and compares its text.
 * Messages name the argument after the prefix given to Args, such as "draft.", and use dotted
 * paths below nested objects.
 */
#include "api/args.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "error.h"

namespace tallyvane {
namespace {

// Runs a read and returns the Error's text, or "<no error>" when nothing is thrown, so successes
// and failures compare as plain strings. An exception of any other type passes through and fails
// the test.
std::string failure(const std::function<void()>& read) {
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(ArgsTest, NumbersMustBeFiniteAndIntegersWholeAndInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const Json args = {{"nan", std::numeric_limits<double>::quiet_NaN()},
                       {"inf", inf},
                       {"minusInf", -inf},
                       {"half", 2.5},
                       {"whole", 3.0},
                       {"huge", 18446744073709551615ull},
                       {"max", std::numeric_limits<std::int64_t>::max()}};
    const Args a(args, "draft");
    for (const char* name : {"nan", "inf", "minusInf"}) {
        EXPECT_EQ(failure([&] { a.number(name); }),
                  "Invalid argument 'draft." + std::string(name) + "': expected a finite number");
        EXPECT_EQ(failure([&] { a.integer(name); }),
                  "Invalid argument 'draft." + std::string(name) + "': expected an integer");
    }
    EXPECT_EQ(failure([&] { a.integer("half"); }), "Invalid argument 'draft.half': expected an integer");
    EXPECT_EQ(failure([&] { a.integer("huge"); }), "Invalid argument 'draft.huge': expected an integer");
    EXPECT_EQ(a.integer("whole"), 3);
    EXPECT_EQ(a.integer("max"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a.number("half"), 2.5);
}

TEST(ArgsTest, OnlyTheNamedMembersAreAllowed) {
    const Json args = {{"customer", {{"name", "x"}, {"nmae", "y"}}}};
    const Args a(args);
    EXPECT_EQ(failure([&] { a.allowOnly({"customer"}); }), "<no error>");
    EXPECT_EQ(failure([&] { a.allowOnly({}); }), "Unknown argument 'customer'");
    // Members of a nested object are checked against their own list and reported with the dotted
    // path "customer.nmae".
    EXPECT_EQ(failure([&] { a.nested("customer").allowOnly({"name"}); }), "Unknown argument 'customer.nmae'");
    EXPECT_EQ(failure([&] { a.nested("missing"); }), "Missing argument 'missing' (an object)");
}

}  // namespace
}  // namespace tallyvane
