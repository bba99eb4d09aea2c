#pragma once
// A customer's statement of account in one currency: what was invoiced, what
// was paid and what is owed, entry by entry with a running balance. Counted
// as the reports count: drafts and cancelled invoices are left out, and so
// are the payments of cancelled invoices. Nothing is stored.
#include <cstdint>
#include <optional>
#include <string>

#include "json.h"

namespace tallyvane {

class Database;

struct StatementPeriod {
    std::optional<std::string> from, to;  // "YYYY-MM-DD", both ends included; absent: open
};

// One page of the entries, as the list screens page their rows.
struct StatementPage {
    double page = 1;  // truncated and clamped to 1 .. pageCount
    std::int64_t pageSize = 25;
};

// {customer, companyId, currency, currencies, from, to, opening, entries,
// entryCount, closing, invoiced, paid}, and with a `page` also {page,
// pageCount}: then `entries` holds that page's entries only (the balances
// still run from the opening), and `entryCount` counts them all. `entries` are [{date, kind: "invoice" | "payment", id,
// invoiceId, number, method, reference, debit, credit, balance}] within the
// period, by date, invoices before payments on the same day, then in the
// order they were recorded; `number` is the invoice's number (for a
// payment, the number of the invoice it paid). `opening` is what was owed
// before `from`; closing = opening + invoiced - paid. `currencies` lists the
// currencies of the customer's counted invoices, the most used first; an
// absent `currency` takes the first of them, else the company's default
// currency. Only the customer's own company's invoices count. Balances are
// rounded to the currency's decimals. Fails with "Customer not found", or
// when `from` is after `to`, or when a page's size is under 1.
Json customerStatement(Database& db, std::int64_t customerId, const std::optional<std::string>& currency,
                       const StatementPeriod& period, const std::optional<StatementPage>& page = std::nullopt);

}  // namespace tallyvane
