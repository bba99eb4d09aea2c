// The records' operations against a large database written by generate_data,
// opened the way the application opens it (Connection: migrations checked,
// write-ahead log, full sync). The largest company (id 1) holds half of the
// invoices. Targets on a 2-core machine with 100,000 invoices:
//   queryInvoices first page with a search <= 30 ms, dashboardFigures <= 50 ms,
//   computeReportFigures <= 100 ms, getInvoice of 50 lines <= 2 ms,
//   createInvoice of 50 lines <= 10 ms.
//
// Usage: TALLYVANE_BENCH_DB=path/invoice.db records_bench --benchmark_repetitions=10
//        --benchmark_report_aggregates_only=true
// createInvoice removes what it added when it ends.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "records/invoices.h"
#include "records/proposals.h"
#include "records/reports.h"
#include "storage/connection.h"
#include "storage/database.h"

namespace {

using namespace tallyvane;

const std::string today = "2026-12-14";

Database& db() {
    static std::unique_ptr<Connection> connection = [] {
        const char* path = std::getenv("TALLYVANE_BENCH_DB");
        if (!path) {
            std::cerr << "Set TALLYVANE_BENCH_DB to a database written by generate_data\n";
            std::exit(2);
        }
        return std::make_unique<Connection>(path);
    }();
    return connection->database();
}

InvoiceDraft fiftyLines() {
    InvoiceDraft d;
    d.invoiceDate = today;
    d.dueDate = "2027-01-13";
    d.customerId = db().select("SELECT MIN(id) AS id FROM customers WHERE company_id = 1").front()["id"].toInt();
    d.currency = "USD";
    d.language = "bilingual";
    for (int i = 0; i < 50; ++i)
        d.items.push_back({std::nullopt, "Line " + std::to_string(i), "بند " + std::to_string(i), 1.0 + i % 7, 12.35 + i});
    d.discount = 10;
    d.taxRate = 15;
    return d;
}

void QueryInvoices(benchmark::State& state, std::string search, std::string status) {
    for (auto _ : state) benchmark::DoNotOptimize(queryInvoices(db(), {1, search, status, 1, 25, today}));
    state.counters["total"] = queryInvoices(db(), {1, search, status, 1, 25, today})["total"].get<double>();
}
BENCHMARK_CAPTURE(QueryInvoices, no_search, std::string(), std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoices, search_latin_name, std::string("acme"), std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoices, search_arabic_name, std::string("النيل"), std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoices, search_number, std::string("inv-0123"), std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoices, search_and_overdue, std::string("trading"), std::string("overdue"))
    ->Unit(benchmark::kMillisecond);

// A page by its depth: the first, the middle and the last (a page past the end
// is clamped to it), unfiltered and with the derived overdue filter.
enum class Depth { first, middle, last };
void QueryInvoicesPage(benchmark::State& state, std::string status, Depth depth) {
    const Json first = queryInvoices(db(), {1, "", status, 1, 25, today});
    const double page = depth == Depth::first    ? 1
                        : depth == Depth::middle ? std::ceil(first["pageCount"].get<double>() / 2)
                                                 : 1e12;
    for (auto _ : state) benchmark::DoNotOptimize(queryInvoices(db(), {1, "", status, page, 25, today}));
    state.counters["total"] = first["total"].get<double>();
}
BENCHMARK_CAPTURE(QueryInvoicesPage, first, std::string(), Depth::first)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoicesPage, middle, std::string(), Depth::middle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoicesPage, last, std::string(), Depth::last)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoicesPage, overdue_first, std::string("overdue"), Depth::first)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QueryInvoicesPage, overdue_last, std::string("overdue"), Depth::last)->Unit(benchmark::kMillisecond);

void QueryProposals(benchmark::State& state, std::string search) {
    for (auto _ : state) benchmark::DoNotOptimize(queryProposals(db(), {1, search, "", 1, 25, today}));
}
BENCHMARK_CAPTURE(QueryProposals, search_latin_name, std::string("acme"))->Unit(benchmark::kMillisecond);

void DashboardFigures(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dashboardFigures(db(), 1, today));
}
BENCHMARK(DashboardFigures)->Unit(benchmark::kMillisecond);

void ComputeReportFigures(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(computeReportFigures(db(), 1, 2025, "IQD", today));
}
BENCHMARK(ComputeReportFigures)->Unit(benchmark::kMillisecond);

void ReportYears(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(reportYears(db(), 1, today));
}
BENCHMARK(ReportYears)->Unit(benchmark::kMillisecond);

void GetInvoiceOf50Lines(benchmark::State& state) {
    const std::int64_t id = createInvoice(db(), fiftyLines(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(getInvoice(db(), id));
    deleteInvoice(db(), id);
    db().execute("UPDATE companies SET next_invoice_number = next_invoice_number - 1 WHERE id = 1");
}
BENCHMARK(GetInvoiceOf50Lines)->Unit(benchmark::kMillisecond);

void CreateInvoiceOf50Lines(benchmark::State& state) {
    const InvoiceDraft draft = fiftyLines();
    std::vector<std::int64_t> created;
    for (auto _ : state) created.push_back(createInvoice(db(), draft, 1));
    for (const auto id : created) deleteInvoice(db(), id);
    db().execute("UPDATE companies SET next_invoice_number = next_invoice_number - $1 WHERE id = 1",
                 {static_cast<std::int64_t>(created.size())});
}
BENCHMARK(CreateInvoiceOf50Lines)->Unit(benchmark::kMillisecond);

// A typed number is checked against the numbers of every company in any
// letter case.
void CreateInvoiceWithTypedNumber(benchmark::State& state) {
    InvoiceDraft draft = fiftyLines();
    draft.items.resize(1);
    std::vector<std::int64_t> created;
    for (auto _ : state)
        created.push_back(createInvoice(db(), draft, 1, "draft", "Typed-" + std::to_string(created.size())));
    for (const auto id : created) deleteInvoice(db(), id);
}
BENCHMARK(CreateInvoiceWithTypedNumber)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
