/*
 * Checks that numbers and strings are written as JavaScript's String and JSON.stringify write
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exchange/json_text.h"

namespace tallyvane {
namespace {

// Integers below 1e21 are written in full, and below 1e-6 exponents start; each value uses the
// fewest digits that read back exactly, as 0.1 + 0.2 shows.
TEST(JsonText, NumbersAreWrittenAsJavaScriptWritesThem) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100.0, "100"}, {0.1, "0.1"}, {-0.0, "0"}, {1e21, "1e+21"}, {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"}, {1e-6, "0.000001"}, {1e-7, "1e-7"},
        {1.5e-10, "1.5e-10"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.30000000000000004"}, {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"}, {112.4999999, "112.4999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsNumberText(c.value), c.text);
    EXPECT_EQ(jsNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    std::string out;
    // jsNumberText writes NaN as text, but appendJsonNumber writes a non-finite value as null.
    appendJsonNumber(out, INFINITY);
    EXPECT_EQ(out, "null");
}

TEST(JsonText, StringsAreEscapedAsJsonStringifyEscapesThem) {
    std::string out;
    appendJsonString(out, "q\"b\\n\n\r\t\b\f\x01\x1f/\x7f عربي 😀\xE2\x80\xA8");
    EXPECT_EQ(out, "\"q\\\"b\\\\n\\n\\r\\t\\b\\f\\u0001\\u001f/\x7f عربي 😀\xE2\x80\xA8\"");
    out.clear();
    // The length 5 keeps the NUL byte that a C string would end at.
    appendJsonString(out, std::string("a\0b\xFF\xC3", 5));
    EXPECT_EQ(out, "\"a\\u0000b\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace tallyvane
