#pragma once
// Payments: money received against one invoice, recorded and deleted but
// never edited. Every change re-derives the invoice's paid amount, balance
// and status in the same transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace tallyvane {

class Database;

struct NewPayment {
    std::int64_t invoiceId = 0;
    double amount = 0;  // as typed, in the invoice's currency; stored unrounded
    std::string paymentDate;
    std::string method = "cash";
    std::string reference;
    std::string notes;
};

// cash, bankTransfer, card, cheque, other.
bool isPaymentMethod(std::string_view method);

// The invoice's Payment records, oldest payment date first, then by creation.
Json listPayments(Database& db, std::int64_t invoiceId);

// {amount, paymentDate, currency} of every payment of the company's invoices
// that are not cancelled, currency being the invoice's.
Json listReportPayments(Database& db, std::int64_t companyId);

// Records a payment (reference and notes trimmed) and recomputes its invoice;
// returns the payment's id. Fails with "Invoice not found", on an amount that
// is not above 0 or a method not in the list; nothing is written then.
std::int64_t addPayment(Database& db, const NewPayment& payment);

// Deletes a payment and recomputes the invoice it belonged to. `invoiceId`
// is recomputed when the payment is already gone.
void deletePayment(Database& db, std::int64_t paymentId, std::optional<std::int64_t> invoiceId);

}  // namespace tallyvane
