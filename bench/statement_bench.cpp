// customerStatement for one customer with many invoices and payments, among
// other customers' records, on a database written here and opened the way
// the application opens it. Prints the median of each period beside the
// same statements run in the sqlite3 shell (statement_bench.sh).
// Target on a 2-core machine: 5,000 invoices and 5,000 payments <= 50 ms.
//
// Usage: statement_bench write DB [invoices=5000]   writes the database
//        statement_bench time DB [runs=20]          times the operation
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "records/statements.h"
#include "storage/connection.h"
#include "storage/database.h"
#include "storage/migrations.h"

namespace {

using namespace tallyvane;

// Customer 1 holds `invoices` invoices over ten years, each paid once; a
// hundred other customers hold as many again between them.
int write(const std::string& path, int invoices) {
    Database db(path);
    migrate(db);
    Transaction tx(db);
    db.execute("INSERT INTO companies (name, invoice_prefix) VALUES ('Bench', 'B-')");
    for (int c = 0; c <= 100; ++c)
        db.insert("INSERT INTO customers (company_id, name, name_ar) VALUES (1, $1, $2)",
                  {"Customer " + std::to_string(c), "عميل " + std::to_string(c)});
    for (int i = 0; i < 2 * invoices; ++i) {
        const std::int64_t customer = i % 2 == 0 ? 1 : 2 + (i / 2) % 100;
        char date[11];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2016 + (i / 2) % 10, 1 + i % 12, 1 + i % 28);
        const char* currency = i % 10 == 9 ? "IQD" : "USD";
        const double total = 100 + i % 900;
        const std::int64_t id = db.insert(
            "INSERT INTO invoices (company_id, invoice_number, invoice_date, customer_id, currency, language, subtotal, "
            "discount, tax_rate, tax, total, paid, balance, status) "
            "VALUES (1, $1, $2, $3, $4, 'en', $5, 0, 0, 0, $5, $6, $7, $8)",
            {"B-" + std::to_string(i + 1), std::string(date), customer, std::string(currency), total, total / 2, total / 2,
             std::string(i % 20 == 0 ? "cancelled" : "partial")});
        db.insert("INSERT INTO payments (invoice_id, amount, payment_date, method) VALUES ($1, $2, $3, 'cash')",
                  {id, total / 2, std::string(date)});
    }
    tx.commit();
    return 0;
}

double millis(const std::chrono::steady_clock::duration& d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int time(const std::string& path, int runs) {
    Connection connection(path);
    Database& db = connection.database();
    const struct {
        const char* name;
        StatementPeriod period;
        std::optional<StatementPage> page;
    } periods[] = {{"all time", {}, std::nullopt},
                   {"one year", {"2025-01-01", "2025-12-31"}, std::nullopt},
                   {"all time, its first page (the screen)", {}, StatementPage{1, 25}}};
    for (const auto& [name, period, page] : periods) {
        std::vector<double> times;
        std::size_t entries = 0;
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const Json s = customerStatement(db, 1, std::string("USD"), period, page);
            times.push_back(millis(std::chrono::steady_clock::now() - start));
            entries = s["entries"].size();
        }
        std::sort(times.begin(), times.end());
        std::printf("customerStatement %-38s %6zu entries: median %7.2f ms (limit 50 ms)\n", name, entries,
                    times[times.size() / 2]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "write") return write(argv[2], argc > 3 ? std::stoi(argv[3]) : 5000);
    if (mode == "time") return time(argv[2], argc > 3 ? std::stoi(argv[3]) : 20);
    std::cerr << "usage: statement_bench write DB [invoices] | time DB [runs]\n";
    return 2;
}
