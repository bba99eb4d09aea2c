#pragma once
// Invoices: the header with its computed totals, its lines, its number and
// its status. Numbering (the company's prefix, length and counter, skipping
// numbers already taken), create and edit, requested status changes, the
// recomputation of the paid amount from the payments, deletion with all
// that hangs on it, and the invoice list as the list screen shows it.
//
// Every operation that writes more than one statement runs in one
// transaction: when it fails part-way the database is as it was before,
// the company's counter included.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"
#include "records/documents.h"

namespace tallyvane {

class Database;

struct ProposedNumber {
    std::string number;
    std::int64_t sequence = 1;
};

// The filters of a list screen: search text, status ("" for all; derived
// statuses included), page (clamped), page size, and today's date for the
// derived statuses.
struct ListQuery {
    std::int64_t companyId = 0;
    std::string search;
    std::string status;
    double page = 1;
    std::int64_t pageSize = 25;
    std::string today;
};

// draft, sent, partial, paid, cancelled: the statuses the database accepts.
bool isStoredInvoiceStatus(std::string_view status);

// Invoice records of one company with the customer names joined, newest
// invoice date first, later-created first on the same date.
Json listInvoices(Database& db, std::int64_t companyId);

// One Invoice with `items` (in order) and `customer` (or null); null when
// there is no such invoice.
Json getInvoice(Database& db, std::int64_t invoiceId);

// The company's next automatic number: its counter (at least 1), formatted,
// moved past every number already taken (exact comparison, all companies).
// Does not change the counter. Fails with "Company not found".
ProposedNumber proposeInvoiceNumber(Database& db, std::int64_t companyId);

// Stores a new invoice and its lines and returns its id. A typed number that
// differs from the automatic one is used as given, must not be used by any
// invoice in any letter case ("numberInUse"), and leaves the counter alone;
// otherwise the automatic number is used and the counter moves past it.
// Fails with "Customer is required", "Company not found", "numberInUse" or
// the engine's message; nothing is written then.
std::int64_t createInvoice(Database& db, const InvoiceDraft& draft, std::int64_t companyId,
                           std::string_view status = "draft",
                           const std::optional<std::string>& typedNumber = std::nullopt);

// Rewrites an invoice from the draft, keeping its paid amount and re-deriving
// its status; a non-empty typed number renumbers it. The counter is never
// touched. An invoice with payments keeps its currency. Fails with "Customer
// is required", "numberInUse", "Invoice not found", "currencyLocked" (another
// currency while payments exist) or the engine's message; nothing is written
// then.
void updateInvoice(Database& db, std::int64_t invoiceId, const InvoiceDraft& draft,
                   const std::optional<std::string>& typedNumber = std::nullopt);

// Stores the requested status as adjusted to the payments
// (deriveStoredStatus). No such invoice: nothing happens. Fails on a status
// the database does not store.
void setInvoiceStatus(Database& db, std::int64_t invoiceId, std::string_view requested);

// Re-derives paid, balance and status from the invoice's payments. No such
// invoice: nothing happens.
void recomputeInvoicePayments(Database& db, std::int64_t invoiceId);

// Removes an invoice with its lines and payments; a proposal converted into
// it returns to "accepted" and loses its link. The counter is not moved back.
void deleteInvoice(Database& db, std::int64_t invoiceId);

// One page of the invoice list screen: rows of listInvoices after the search
// (number, quotation number, customer names) and the status filter (the
// effective status, "overdue" included), each with `effective`.
// {rows, total, totalAll, page, pageCount}. Fails on an unknown status.
Json queryInvoices(Database& db, const ListQuery& query);

// The Invoice record of a row of the base query; customer names only when
// `withNames` (list rows).
Json invoiceFromRow(const Row& row, bool withNames);

}  // namespace tallyvane
