/*
 * Recounts the kept figure tables from the invoices and payments in a single script. Each table is
 * emptied before it is filled, so a rerun replaces its rows instead of adding to them. An invoice
 * without a company is grouped under company 0.
 */
#include "records/kept_figures.h"

#include "storage/database.h"

namespace tallyvane {

void rebuildKeptFigures(Database& db) {
    // Invoice amounts are summed as whole thousandths, so a total of 12.35 enters as 12350, and a
    // negative balance counts as 0 outstanding. Customer figures skip draft and cancelled
    // invoices. Dues keep only sent or partial invoices with a due date and a positive balance.
    // Payment amounts are summed as stored, without that scaling, and leave out cancelled
    // invoices.
    db.executeScript(R"sql(DELETE FROM invoice_figures;
DELETE FROM customer_figures;
DELETE FROM invoice_dues;
DELETE FROM invoice_due_days;
DELETE FROM payment_figures;

INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 7), status, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER)), SUM(CAST(round(paid * 1000) AS INTEGER)),
       SUM(CAST(round(max(balance, 0) * 1000) AS INTEGER))
FROM invoices GROUP BY 1, 2, 3, 4;

INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 4), customer_id, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER)), SUM(CAST(round(max(balance, 0) * 1000) AS INTEGER))
FROM invoices WHERE status NOT IN ('draft', 'cancelled') GROUP BY 1, 2, 3, 4;

INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 4), status, due_date, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER))
FROM invoices WHERE status IN ('sent', 'partial') AND due_date > '' AND balance > 0 GROUP BY 1, 2, 3, 4, 5;

INSERT INTO invoice_due_days (company_id, due_date, count)
SELECT IFNULL(company_id, 0), due_date, COUNT(*)
FROM invoices WHERE status IN ('sent', 'partial') AND due_date > '' AND balance > 0 GROUP BY 1, 2;

INSERT INTO payment_figures (company_id, currency, month, count, amount)
SELECT IFNULL(i.company_id, 0), i.currency, substr(p.payment_date, 1, 7), COUNT(*), SUM(p.amount)
FROM payments p JOIN invoices i ON i.id = p.invoice_id WHERE i.status <> 'cancelled' GROUP BY 1, 2, 3;
)sql");
}

}  // namespace tallyvane
