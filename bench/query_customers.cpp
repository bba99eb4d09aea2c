// The customer list at scale: queryCustomers with a search on a company of
// 50,000 customers (and 20,000 invoices naming them), per call, through the
// record function and through the JSON bridge; plus the two statements alone
// with the engine's ASCII lower() in place of search_match, to show what the
// Unicode rule costs.
//
// Usage:
//   query_customers_bench [benchmark flags]   runs the benchmarks on a fresh database
//   query_customers_bench --generate=PATH     only writes the database to PATH
//   --customers=N (first)                     N customers instead of 50,000 (smoke runs)
//   query_customers_bench --statements=DB     prints the statements one queryCustomers
//                                             call runs on DB, parameters filled in
// query_customers_shell.sh times those statements in the sqlite3 shell.
// BENCH_PRAGMA="PRAGMA ..." runs one statement on the connection first, to
// try connection settings (cache size, memory mapping) without a rebuild.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "api/bridge.h"
#include "records/parties.h"
#include "storage/connection.h"
#include "storage/database.h"

namespace fs = std::filesystem;
using namespace tallyvane;

namespace {

int customerCount = 50'000;
int invoiceCount = 20'000;  // two fifths of the customers

// A deterministic mix of Latin and Arabic names, emails, phones and tax numbers.
void generate(const fs::path& file) {
    fs::remove(file);
    Connection connection(file);
    Database& db = connection.database();
    const char* first[] = {"Ali",   "Alice", "Omar",  "Sara",   "John",    "Maria", "Hassan", "Layla",
                           "Peter", "Noor",  "Ahmed", "Khalil", "Natalia", "Zaid",  "Emma",   "Yusuf"};
    const char* last[] = {"Trading", "Group", "Smith", "Haddad", "Industries", "Rahman", "Brown", "Saleh",
                          "Logistics", "Mansour", "Garcia", "Kareem", "Holdings", "Jaber"};
    const char* arabic[] = {"علي", "عمر", "سارة", "محمد", "ليلى", "نور", "أحمد", "خليل", "زيد", "يوسف"};
    Transaction transaction(db);
    db.execute("INSERT INTO companies (name, invoice_prefix) VALUES ('Other', 'OT-')");
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int i = 0; i < customerCount; ++i) {
        const std::string name = std::string(first[next() % 16]) + " " + last[next() % 14] + " " + std::to_string(i);
        const std::string nameAr = next() % 3 ? std::string(arabic[next() % 10]) + " " + arabic[next() % 10] : "";
        db.execute("INSERT INTO customers (name, name_ar, email, phone, address, tax_number, notes, company_id) "
                   "VALUES ($1, $2, $3, $4, $5, $6, $7, 1)",
                   {name, nameAr, "contact" + std::to_string(i) + "@example.iq",
                    "+964 770 " + std::to_string(1000000 + next() * 7 % 9000000), "Street " + std::to_string(i),
                    "TX-" + std::to_string(100000 + i), "Regular customer"});
    }
    for (int i = 0; i < 2'000; ++i)
        db.execute("INSERT INTO customers (name, company_id) VALUES ($1, 2)", {"Other " + std::to_string(i)});
    for (int i = 0; i < invoiceCount; ++i)
        db.execute("INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) "
                   "VALUES ($1, '2026-01-01', $2, 1)",
                   {"INV-" + std::to_string(i), 1 + static_cast<int>(next()) % customerCount});
    transaction.commit();
    db.executeScript("ANALYZE");
}

fs::path databaseFile() {
    static const fs::path file = [] {
        const fs::path dir = fs::temp_directory_path() / "tallyvane-bench-query-customers";
        fs::create_directories(dir);
        generate(dir / "invoice.db");
        return dir / "invoice.db";
    }();
    return file;
}

Database& database() {
    static Connection connection(databaseFile());
    if (const char* pragma = std::getenv("BENCH_PRAGMA")) connection.database().executeScript(pragma);
    return connection.database();
}

// search, page
void BM_QueryCustomers(benchmark::State& state, const char* search, double page) {
    Database& db = database();
    std::int64_t total = 0;
    for (auto _ : state) {
        const Json result = queryCustomers(db, {1, search, page, 25});
        total = result["total"].get<std::int64_t>();
        benchmark::DoNotOptimize(result);
    }
    state.counters["matches"] = static_cast<double>(total);
}
BENCHMARK_CAPTURE(BM_QueryCustomers, search_ali_page1, "ali", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCustomers, search_ali_page100, "ali", 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCustomers, search_arabic, "محمد", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCustomers, search_tax_number, "tx-1234", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCustomers, search_no_match, "zzzz", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCustomers, no_search_page1, "", 1)->Unit(benchmark::kMillisecond);

// The whole operation as the interface calls it: JSON text in, JSON text out.
void BM_QueryCustomersBridge(benchmark::State& state) {
    databaseFile();
    Bridge bridge("browser", databaseFile());
    const std::string request =
        R"({"op":"queryCustomers","args":{"companyId":1,"search":"ali","page":1,"pageSize":25}})";
    for (auto _ : state) benchmark::DoNotOptimize(bridge.handle(request));
}
BENCHMARK(BM_QueryCustomersBridge)->Unit(benchmark::kMillisecond);

// The statements of a search with the engine's ASCII-only lower() and
// instr() in place of search_match, for comparison.
void BM_SameStatementsWithAsciiLower(benchmark::State& state) {
    Database& db = database();
    const char* page =
        "SELECT page.total_matching, c.*, (SELECT COUNT(*) FROM invoices i WHERE i.customer_id = c.id) AS "
        "invoice_count FROM (SELECT id, name, COUNT(*) OVER () AS total_matching FROM customers WHERE "
        "company_id = $1 AND (instr(lower(name), $2) > 0 OR instr(lower(name_ar), $2) > 0 OR "
        "instr(lower(email), $2) > 0 OR instr(lower(phone), $2) > 0 OR instr(lower(tax_number), $2) > 0) "
        "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page JOIN customers c ON c.id = page.id "
        "ORDER BY page.name COLLATE NOCASE, page.id";
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.select("SELECT COUNT(*) AS n FROM customers WHERE company_id = $1", {1}));
        benchmark::DoNotOptimize(db.select(page, {1, "ali", 25, 0}));
    }
}
BENCHMARK(BM_SameStatementsWithAsciiLower)->Unit(benchmark::kMillisecond);

// Prints every statement one call runs, with its parameters filled in.
void printStatements(const fs::path& file, const char* search) {
    Connection connection(file);
    Database& db = connection.database();
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT,
                     [](unsigned, void*, void* statement, void*) {
                         char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
                         if (sql) std::cout << sql << ";\n";
                         sqlite3_free(sql);
                         return 0;
                     },
                     nullptr);
    queryCustomers(db, {1, search, 1, 25});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]).starts_with("--customers=")) {
        customerCount = std::max(1, std::atoi(argv[1] + 12));
        invoiceCount = customerCount * 2 / 5;
        std::copy(argv + 2, argv + argc + 1, argv + 1);
        --argc;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--generate=", 0) == 0) {
            generate(arg.substr(11));
            std::cout << "wrote " << arg.substr(11) << "\n";
            return 0;
        }
        if (arg.rfind("--statements=", 0) == 0) {
            printStatements(arg.substr(13), "ali");
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
