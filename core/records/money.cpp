#include "records/money.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "error.h"

namespace tallyvane {
namespace {

// The integer nearest to y, halves toward +infinity (the interface's
// Math.round). floor(y + 0.5) is not used: the addition itself can round a
// value just under a half up to the next integer.
double roundHalfUp(double y) {
    if (!std::isfinite(y)) return y;
    const double r = std::floor(y);
    const double rounded = (y - r >= 0.5) ? r + 1 : r;  // y - r is exact for |y| < 2^52
    return rounded + 0.0;  // an integer has no sign: -0 becomes 0
}

// A value the caller left out or that is not a number counts as 0.
double orZero(std::optional<double> v) { return v && !std::isnan(*v) ? *v : 0.0; }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool readDigits(std::string_view text, std::size_t from, std::size_t count, unsigned& out) {
    const char* first = text.data() + from;
    const char* last = first + count;
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    return std::from_chars(first, last, out).ptr == last;
}

std::string writeDate(std::int64_t year, unsigned month, unsigned day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(year), month, day);
    return buffer;
}

}  // namespace

int currencyDecimals(std::string_view currency) { return currency == "IQD" ? 0 : 2; }

double roundMoney(double amount, std::string_view currency) {
    const double scale = currencyDecimals(currency) == 0 ? 1.0 : 100.0;
    const double x = amount + DBL_EPSILON;  // 2^-52: lifts 1.00499999… onto the half
    const double y = x * scale;
    return roundHalfUp(y) / scale;
}

double lineTotal(std::optional<double> quantity, std::optional<double> unitPrice, std::string_view currency) {
    return roundMoney(orZero(quantity) * orZero(unitPrice), currency);
}

Totals computeTotals(const std::vector<TotalsLine>& lines, std::optional<double> discount,
                     std::optional<double> taxRate, std::optional<double> paid, std::string_view currency) {
    Totals t;
    double sum = 0;
    for (const auto& line : lines) sum += lineTotal(line.quantity, line.unitPrice, currency);
    t.subtotal = roundMoney(sum, currency);
    // At most the subtotal, then at least 0: a negative subtotal (credit lines)
    // takes no discount rather than a negative one.
    double d = orZero(discount);
    if (d > t.subtotal) d = t.subtotal;
    if (d < 0) d = 0;
    t.discount = roundMoney(d, currency);
    double rate = orZero(taxRate);
    if (rate < 0) rate = 0;
    const double base = t.subtotal - t.discount;
    t.tax = roundMoney((base * rate) / 100, currency);
    t.total = roundMoney(base + t.tax, currency);
    t.paid = roundMoney(orZero(paid), currency);
    t.balance = roundMoney(t.total - t.paid, currency);
    return t;
}

std::string deriveStoredStatus(std::string_view status, double total, double paid) {
    if (status == "cancelled") return "cancelled";
    if (total > 0 && paid >= total) return "paid";
    if (paid > 0) return "partial";
    if (status == "paid" || status == "partial") return "sent";
    return std::string(status);
}

std::string effectiveStatus(std::string_view status, std::string_view dueDate, double balance,
                            std::string_view today) {
    const bool open = status == "sent" || status == "partial";
    if (open && !dueDate.empty() && dueDate < today && balance > 0) return "overdue";
    return std::string(status);
}

std::string formatDocumentNumber(std::string_view prefix, double sequence, double length) {
    double l = std::isnan(length) ? 0 : std::trunc(length);
    if (l == 0) l = 1;
    const int width = static_cast<int>(std::clamp(l, 1.0, 12.0));
    double n = std::isfinite(sequence) ? std::trunc(sequence) : 1;
    if (n < 1) n = 1;
    // %.0f writes the double's exact integer digits, also beyond 2^53.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", n);
    std::string number(digits);
    if (number.size() < static_cast<std::size_t>(width)) number.insert(0, width - number.size(), '0');
    return std::string(prefix) + number;
}

std::string todayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return writeDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
}

bool isCalendarDate(std::string_view date) {
    unsigned y = 0, m = 0, d = 0;
    return date.size() == 10 && date[4] == '-' && date[7] == '-' && readDigits(date, 0, 4, y) &&
           readDigits(date, 5, 2, m) && readDigits(date, 8, 2, d) &&
           std::chrono::year_month_day(std::chrono::year(static_cast<int>(y)), std::chrono::month(m), std::chrono::day(d))
               .ok();
}

std::string addDays(std::string_view date, std::int64_t days) {
    unsigned y = 0, m = 0, d = 0;
    const bool wellFormed = date.size() == 10 && date[4] == '-' && date[7] == '-' && readDigits(date, 0, 4, y) &&
                            readDigits(date, 5, 2, m) && readDigits(date, 8, 2, d) && m >= 1 && m <= 12 &&
                            d >= 1 && d <= 31;
    if (!wellFormed) throw Error("Invalid date: " + std::string(date));
    // A day past the month's end rolls into the next month, as the UTC calendar does.
    const std::int64_t limit = 3'000'000;  // about 8,000 years either way
    if (days > limit || days < -limit) throw Error("Invalid number of days");
    const Civil c = civilFromDays(daysFromCivil(y, m, 1) + (d - 1) + days);
    if (c.year < 0 || c.year > 9999) throw Error("Invalid date: " + std::string(date));
    return writeDate(c.year, c.month, c.day);
}

}  // namespace tallyvane
