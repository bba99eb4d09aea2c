#pragma once
// The workbook an accountant asks for at the end of a month or a year: every
// invoice and payment of one company in a period, and the period's totals per
// currency counted as the reports count them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane {

class Database;

struct WorkbookPeriod {
    std::optional<std::string> from, to;  // "YYYY-MM-DD", both ends included; absent: open
};

// The .xlsx file's bytes, with three sheets, each with a styled, frozen
// header row and amounts as numbers shown with their currency's decimals:
// "Invoices" — the invoices dated in the period except drafts (cancelled
// ones included, marked so), by date, with the status as the list shows it
// on `today`; "Payments" — the payments dated in the period except those of
// cancelled invoices; "Totals" — per currency the invoiced amount, tax,
// collected and outstanding, as the reports screen counts them. Dates are
// date cells; texts are text cells, never formulas. Fails with "Company not
// found", when `from` is after `to`, or when the workbook cannot be built.
std::vector<std::uint8_t> buildAccountantWorkbook(Database& db, std::int64_t companyId, const WorkbookPeriod& period,
                                                  const std::string& today);

}  // namespace tallyvane
