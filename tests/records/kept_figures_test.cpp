// The figures kept beside the invoices and payments against a recount of the
// rows, after a long seeded run of every kind of write and after a restore.
#include "records/kept_figures.h"

#include <cstdio>
#include <random>

#include "exchange/backup_reader.h"
#include "exchange/backup_restore.h"
#include "exchange/backup_writer.h"
#include "records/invoices.h"
#include "records/payments.h"
#include "records/reports.h"
#include "records_fixture.h"
#include "support/json_near.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::line;

// Compares the kept figure tables, as the writes left them, against the same tables rebuilt from
// the rows.
class KeptFiguresTest : public test::RecordsTest {
protected:
    // Every kept row as text, in key order; payments (kept as doubles) to a
    // millionth, which no order of additions of these amounts reaches.
    std::string kept() {
        std::string all;
        // Each query orders by its key columns, so two states with equal figures give the same
        // text whatever order the rows were written in.
        const char* tables[] = {
            "SELECT company_id, currency, month, status, count, total, paid, outstanding FROM invoice_figures ORDER BY 1, 2, 3, 4",
            "SELECT company_id, currency, year, customer_id, count, total, outstanding FROM customer_figures ORDER BY 1, 2, 3, 4",
            "SELECT company_id, currency, year, status, due_date, count, total FROM invoice_dues ORDER BY 1, 2, 3, 4, 5",
            "SELECT company_id, due_date, count FROM invoice_due_days ORDER BY 1, 2",
            "SELECT company_id, currency, month, count, printf('%.6f', amount) FROM payment_figures ORDER BY 1, 2, 3"};
        for (const char* sql : tables) {
            for (const auto& row : db.select(sql)) {
                // Every cell ends with a bar and every table ends with a "--" line, so a row
                // cannot move between tables or columns unnoticed.
                for (std::size_t i = 0; i < row.size(); ++i) all += row.at(i).toText() + "|";
                all += "\n";
            }
            all += "--\n";
        }
        return all;
    }
    std::string recounted() {
        Transaction tx(db);  // rolled back: the kept rows stay as the writes left them
        // The rebuild and the read both happen inside the transaction; its rollback then restores
        // the kept rows that were there before.
        rebuildKeptFigures(db);
        return kept();
    }
};

TEST_F(KeptFiguresTest, KeptFiguresEqualARecountAfterRandomWritesAndARestore) {
    // A fixed seed makes the 800 steps the same on every run.
    std::mt19937 random(20261215);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::int64_t second = addCompany("B-");
    std::vector<std::pair<std::int64_t, std::int64_t>> customers;  // company, customer
    for (int i = 0; i < 6; ++i) customers.emplace_back(1, addCustomer("C" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) customers.emplace_back(second, addCustomer("B" + std::to_string(i), "", second));
    const char* currencies[] = {"IQD", "USD", "EUR"};
    const auto date = [&] {
        char text[11];
        // Days stop at 28, so every generated date exists in every month.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2023 + pick(3), 1 + pick(12), 1 + pick(28));
        return std::string(text);
    };
    const auto draft = [&](std::int64_t customer) {
        InvoiceDraft d = draftFor(customer, currencies[pick(3)],
                                  {line(1 + pick(4), (1 + pick(90000)) / 100.0), line(1, (1 + pick(5000)) / 7.0)});
        d.invoiceDate = date();
        d.dueDate = pick(4) ? date() : "";
        d.discount = pick(3) ? 0 : pick(30);
        d.taxRate = pick(2) ? 0 : 15;
        return d;
    };
    std::vector<std::int64_t> invoices;
    const auto anyInvoice = [&] { return invoices[pick(static_cast<int>(invoices.size()))]; };
    const char* statuses[] = {"draft", "sent", "partial", "paid", "cancelled"};
    for (int step = 0; step < 800; ++step) {
        // With no invoices yet, action 0 forces a create. Otherwise the picks run 0–2 create, 3
        // rewrite, 4 status, 5–6 payment, 7 payment delete, 8 paid reset and 9 invoice delete.
        const int action = invoices.empty() ? 0 : pick(10);
        if (action <= 2) {
            const auto [company, customer] = customers[pick(static_cast<int>(customers.size()))];
            invoices.push_back(createInvoice(db, draft(customer), company, pick(2) ? "sent" : "draft"));
        } else if (action == 3) {  // a rewrite may change the dates, the customer and, while nothing is paid, the currency
            const std::int64_t id = anyInvoice();
            const auto invoice = getInvoice(db, id);
            std::vector<std::int64_t> ofCompany;
            for (const auto& [c, k] : customers)
                if (c == invoice["companyId"]) ofCompany.push_back(k);
            // The new customer is chosen from the invoice's own company.
            InvoiceDraft rewritten = draft(ofCompany[pick(static_cast<int>(ofCompany.size()))]);
            // updateInvoice refuses a currency change once payments exist, so the invoice's own
            // currency is kept for those invoices.
            if (!db.select("SELECT 1 FROM payments WHERE invoice_id = $1", {id}).empty())
                rewritten.currency = invoice["currency"].get<std::string>();
            updateInvoice(db, id, rewritten);
        } else if (action == 4) {
            setInvoiceStatus(db, anyInvoice(), statuses[pick(5)]);
        } else if (action <= 6) {
            const std::int64_t id = anyInvoice();
            const double total = getInvoice(db, id)["total"];
            // Four times in five the payment is a tenth to twelve tenths of the total, so
            // overpayments happen; otherwise it is 0.37.
            addPayment(db, {id, pick(5) ? total * (1 + pick(12)) / 10.0 : 0.37, date(), "cash", "", ""});
        } else if (action == 7) {
            const Rows payments = db.select("SELECT id, invoice_id FROM payments ORDER BY id LIMIT 1 OFFSET $1",
                                            {std::int64_t{pick(1 + static_cast<int>(count("payments")))}});
            if (!payments.empty())
                deletePayment(db, payments.front()["id"].toInt(), payments.front()["invoice_id"].toInt());
        } else if (action == 8) {
            // Paid amounts written beside the payments, then derived from them again.
            const std::int64_t id = anyInvoice();
            // Writing paid and balance directly bypasses the kept figures, so only
            // recomputeInvoicePayments can bring them back into line.
            db.execute("UPDATE invoices SET paid = 0, balance = total WHERE id = $1", {id});
            recomputeInvoicePayments(db, id);
        } else {
            const auto at = invoices.begin() + pick(static_cast<int>(invoices.size()));
            deleteInvoice(db, *at);
            invoices.erase(at);
        }
        // Checks after steps 199, 399, 599 and 799.
        if (step % 200 == 199) ASSERT_EQ(kept(), recounted()) << "after step " << step;
    }
    // Guards that the run actually made payments and due dates, so the comparisons covered them.
    ASSERT_GT(count("payments"), 20);
    ASSERT_GT(scalar("SELECT COUNT(*) FROM invoice_dues"), 0);

    const std::string before = kept();
    const Json dashboard = dashboardFigures(db, 1, "2025-06-30");
    const Json report = computeReportFigures(db, 1, 2024, "USD", "2025-06-30");
    std::string backup;
    writeBackup(db, "2026-12-15T00:00:00.000Z", [&](std::string_view part) { backup += part; });
    // The kept rows are not in the backup: the restore recounts them, also
    // where a payment comes before its invoice in the file.
    db.executeScript("DELETE FROM invoice_figures; DELETE FROM payment_figures");
    BackupText text(backup);
    restoreBackup(db, text);
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(kept(), recounted());
    EXPECT_TRUE(figuresNear(dashboardFigures(db, 1, "2025-06-30"), dashboard));
    EXPECT_TRUE(figuresNear(computeReportFigures(db, 1, 2024, "USD", "2025-06-30"), report));
}

}  // namespace
}  // namespace tallyvane
