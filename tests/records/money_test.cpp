// The money and date rules against the case table the interface's tests also read.
#include "records/money.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <regex>

#include "error.h"

namespace tallyvane {
namespace {

using json = nlohmann::json;

// Loads the case table from money.json once into a function-local static, then checks each money
// and date function against every case in its section: rounding, line totals, document totals, the
// two status rules, document numbers and adding days. Numbers compare bit for bit, so a case can
// tell positive zero from negative zero and can expect NaN. A few direct tests cover what the
// table does not hold: day counts at the limits of std::int64_t and the local date of today.
const json& vectors() {
    static const json v = [] {
        std::ifstream in(std::string(TALLYVANE_VECTORS_DIR) + "/money.json");
        return json::parse(in);
    }();
    return v;
}

// A number of the table: null is absent, "NaN" and "Infinity" stand for themselves.
std::optional<double> optionalNumber(const json& v) {
    if (v.is_null()) return std::nullopt;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        ADD_FAILURE() << "not a number in the table: " << s;
    }
    return v.get<double>();
}
// For arguments the table must always give; value() throws std::bad_optional_access when the entry
// is null.
double number(const json& v) { return optionalNumber(v).value(); }

// Bit-exact: the same double, the same sign of zero, NaN equal to NaN.
void expectSameDouble(double expected, double actual, const json& testCase) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << testCase.dump();
        return;
    }
    // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is checked on its own line.
    EXPECT_EQ(expected, actual) << testCase.dump();
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << "sign of zero: " << testCase.dump();
}

TEST(MoneyVectors, roundMoneyMatchesEveryCaseOfTheSharedTable) {
    for (const auto& c : vectors()["roundMoney"])
        expectSameDouble(number(c["result"]), roundMoney(number(c["args"][0]), c["args"][1].get<std::string>()), c);
}

TEST(MoneyVectors, lineTotalMatchesEveryCaseOfTheSharedTable) {
    for (const auto& c : vectors()["lineTotal"]) {
        const auto& a = c["args"];
        expectSameDouble(number(c["result"]),
                         lineTotal(optionalNumber(a[0]), optionalNumber(a[1]), a[2].get<std::string>()), c);
    }
}

TEST(MoneyVectors, computeTotalsMatchesEveryCaseOfTheSharedTable) {
    for (const auto& c : vectors()["computeTotals"]) {
        const auto& a = c["args"];
        std::vector<TotalsLine> lines;
        // Each table line is a pair of quantity and unit price, and either may be null.
        for (const auto& l : a[0]) lines.push_back({optionalNumber(l[0]), optionalNumber(l[1])});
        const Totals t = computeTotals(lines, optionalNumber(a[1]), optionalNumber(a[2]), optionalNumber(a[3]),
                                       a[4].get<std::string>());
        // All six fields of Totals are checked, so a case fails if any one of them differs.
        const auto& r = c["result"];
        expectSameDouble(number(r["subtotal"]), t.subtotal, c);
        expectSameDouble(number(r["discount"]), t.discount, c);
        expectSameDouble(number(r["tax"]), t.tax, c);
        expectSameDouble(number(r["total"]), t.total, c);
        expectSameDouble(number(r["paid"]), t.paid, c);
        expectSameDouble(number(r["balance"]), t.balance, c);
    }
}

TEST(MoneyVectors, theStatusRulesMatchEveryCaseOfTheSharedTable) {
    for (const auto& c : vectors()["deriveStoredStatus"]) {
        const auto& a = c["args"];
        EXPECT_EQ(c["result"], deriveStoredStatus(a[0].get<std::string>(), number(a[1]), number(a[2]))) << c.dump();
    }
    for (const auto& c : vectors()["effectiveStatus"]) {
        const auto& a = c["args"];
        EXPECT_EQ(c["result"], effectiveStatus(a[0].get<std::string>(), a[1].get<std::string>(), number(a[2]),
                                               a[3].get<std::string>()))
            << c.dump();
    }
}

TEST(MoneyVectors, formatDocumentNumberMatchesEveryCaseOfTheSharedTable) {
    for (const auto& c : vectors()["formatDocumentNumber"]) {
        const auto& a = c["args"];
        EXPECT_EQ(c["result"], formatDocumentNumber(a[0].get<std::string>(), number(a[1]), number(a[2])))
            << c.dump();
    }
}

TEST(MoneyVectors, addDaysMatchesEveryCaseOfTheSharedTableAndRefusesWhatIsNotADate) {
    for (const auto& c : vectors()["addDays"]) {
        const auto& a = c["args"];
        const std::string date = a[0].get<std::string>();
        const auto days = a[1].get<std::int64_t>();
        // A case marked "error" must throw Error; every other case must return its result text
        // exactly.
        if (c.value("error", false)) EXPECT_THROW(addDays(date, days), Error) << c.dump();
        else EXPECT_EQ(c["result"], addDays(date, days)) << c.dump();
    }
}

TEST(Money, addDaysRefusesADayCountThatLeavesTheCalendar) {
    // Both limits of std::int64_t must be refused with Error, not wrap around or overflow.
    EXPECT_THROW(addDays("2025-01-01", std::numeric_limits<std::int64_t>::max()), Error);
    EXPECT_THROW(addDays("2025-01-01", std::numeric_limits<std::int64_t>::min()), Error);
    // About 1,900 years back still gives a valid date, written with a four-digit, zero-padded
    // year.
    EXPECT_EQ(addDays("2025-01-01", -700000), "0108-06-20");
}

TEST(Money, todayDateIsTheLocalCalendarDate) {
    const std::string today = todayDate();
    EXPECT_TRUE(std::regex_match(today, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << today;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The expected value is built the same way from the same clock, so both are local, not UTC.
    localtime_r(&now, &local);
    char expected[16];
    std::strftime(expected, sizeof expected, "%Y-%m-%d", &local);
    EXPECT_EQ(today, expected);  // may differ only across midnight between the two reads
}

}  // namespace
}  // namespace tallyvane
