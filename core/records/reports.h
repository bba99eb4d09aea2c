#pragma once
// The figures behind the dashboard and the reports screen for one company,
// read from the figures kept beside its invoices and payments (see
// kept_figures.h), so that their cost follows the months and due dates
// asked for rather than the company's whole history. Amounts of different
// currencies are never added together; sums are exact in thousandths and
// rounding is left to display.
#include <cstdint>
#include <string>
#include <vector>

#include "json.h"

namespace tallyvane {

class Database;

// The current year (of `today`) and the year of every invoice of the
// company, whatever its currency and status; newest first, each once.
std::vector<int> reportYears(Database& db, std::int64_t companyId, const std::string& today);

// ReportFigures for one calendar year and one currency:
// {months[12]: {invoiced, collected, count}, topCustomers[<=10]: {customerId,
// name, nameArabic, total, balance, count}, statusCounts: {status: {count,
// total}}, totals: {invoiced, collected, outstanding, count}}.
// Counted invoices are those of the year and currency that are neither
// draft nor cancelled; collected is by payment date. Fails when the year is
// not between 0 and 9999.
Json computeReportFigures(Database& db, std::int64_t companyId, int year, const std::string& currency,
                          const std::string& today);

// The dashboard over all of the company's invoices: {issued, invoiced,
// collected, outstanding, overdue, recent}. The three money figures are lists
// of {currency, amount} in the order each currency first occurs in the
// newest-first list of counted (neither draft nor cancelled) invoices;
// outstanding adds no negative balance. `recent` holds the eight newest
// invoices of any status as list rows with `effective`.
Json dashboardFigures(Database& db, std::int64_t companyId, const std::string& today);

}  // namespace tallyvane
