#pragma once
// The figures kept beside the invoices and payments (per company, currency,
// month and status; open balances by due date; customers by year; payments by
// month). Triggers keep them in step with every write; this recounts them.
namespace tallyvane {

class Database;

// Recounts every kept figure from the invoices and payments, in the caller's
// transaction: after writes that bypassed them or arrived out of order, as a
// restore's rows may.
void rebuildKeptFigures(Database& db);

}  // namespace tallyvane
