#pragma once
// Money, currencies and dates: the pure rules every stored figure and shown
// date passes through. Amounts are IEEE doubles, rounded one operation at a
// time exactly as the interface rounds them, so both sides store the same bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane {

// Decimals of a currency code: IQD 0, USD and EUR 2, any other code 2.
int currencyDecimals(std::string_view currency);

// amount + 2^-52, scaled by 10^decimals, rounded half toward +infinity, unscaled.
double roundMoney(double amount, std::string_view currency);

// roundMoney(quantity * unitPrice); an absent value counts as 0.
double lineTotal(std::optional<double> quantity, std::optional<double> unitPrice, std::string_view currency);

struct TotalsLine {
    std::optional<double> quantity;
    std::optional<double> unitPrice;
};

struct Totals {
    double subtotal = 0, discount = 0, tax = 0, total = 0, paid = 0, balance = 0;
};

// Subtotal, clamped discount, tax after discount, total, paid and balance.
Totals computeTotals(const std::vector<TotalsLine>& lines, std::optional<double> discount,
                     std::optional<double> taxRate, std::optional<double> paid, std::string_view currency);

// The status an invoice keeps after its total, paid amount or requested status changed.
std::string deriveStoredStatus(std::string_view status, double total, double paid);

// The stored status, or "overdue" for a sent/partial invoice past its due date with a balance.
std::string effectiveStatus(std::string_view status, std::string_view dueDate, double balance, std::string_view today);

// prefix + the sequence padded with zeros to the length (1..12); never cut.
std::string formatDocumentNumber(std::string_view prefix, double sequence, double length);

// The machine's local calendar date, YYYY-MM-DD.
std::string todayDate();

// Whether `date` is "YYYY-MM-DD" naming a day of the calendar (no 31 April,
// 29 February only in leap years).
bool isCalendarDate(std::string_view date);

// `date` (YYYY-MM-DD) plus `days` on the UTC calendar.
std::string addDays(std::string_view date, std::int64_t days);

}  // namespace tallyvane
