#pragma once
// The two pieces of JSON text the exchange formats write by hand: strings
// escaped as JSON.stringify escapes them, and numbers in JavaScript's
// shortest form (100 for 100.0, 0.1 for 0.1, 1e+21 past twenty-one digits),
// so that files read the same in the interface and in the core.
#include <string>
#include <string_view>

namespace tallyvane {

// Appends `text` as a quoted JSON string: quote, backslash and the control
// characters escaped (\n, \t, ... or \u00XX); everything else as it is.
// Ill-formed UTF-8 becomes U+FFFD, so the output is always valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

// The number as JavaScript's String(value) writes it: "-0" as "0",
// "NaN", "Infinity" and "-Infinity" for the non-finite values.
std::string jsNumberText(double value);

// As jsNumberText, with JSON's null for the non-finite values.
void appendJsonNumber(std::string& out, double value);

}  // namespace tallyvane
