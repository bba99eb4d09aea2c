// The served app killed with SIGKILL at random moments while a writer
// creates and pays invoices through the bridge: after every kill the
// database must open, and at the end it must be whole, every acknowledged
// write must be in it, and every invoice must agree with the money rules.
// TALLYVANE_CRASH_KILLS sets the number of kills (bench/crash_safety.sh
// runs 200).
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "records/money.h"
#include "storage/database.h"
#include "support/served_app.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using json = nlohmann::ordered_json;

// The writes the server acknowledged.
struct Ledger {
    // Invoice id to the number of lines sent with it, entered only after the server acknowledged
    // the create; the final check expects exactly that many invoice_items rows for each id.
    std::map<std::int64_t, std::size_t> itemsByInvoice;
    // Payment id to the invoice it was made against, entered only on acknowledgement and checked
    // against payments.invoice_id at the end.
    std::map<std::int64_t, std::int64_t> invoiceByPayment;
};

// Sends random creates and payments to one served app's /bridge and records each acknowledged
// result in a Ledger it does not own; the Ledger outlives every Writer, so acknowledged writes
// pile up across all rounds.
class Writer {
public:
    Writer(int port, const std::string& token, Ledger& ledger, unsigned seed)
        : client_("127.0.0.1", port), ledger_(ledger), random_(seed) {
        // A generous read timeout keeps a slow reply from looking like a dead server, so a failed
        // call should come from the kill dropping the connection.
        client_.set_read_timeout(std::chrono::seconds(120));
        headers_ = {{"Authorization", "Bearer " + token}};
    }

    // One write; false once the server is gone.
    bool writeOne() {
        std::uniform_real_distribution<double> price(0.01, 500.0);
        // About two writes in three create an invoice (remainders 1 and 2 of random_() % 3); with
        // no invoice yet there is nothing to pay, so the first write is always a create.
        if (ledger_.itemsByInvoice.empty() || random_() % 3 != 0) {
            json items = json::array();
            const std::size_t count = 1 + random_() % 4;
            // Each line gets quantity 1 to 5 and a price rounded to three decimals: 123.45678
            // becomes 123456.78, rounds to 123457 and divides back to 123.457.
            for (std::size_t i = 0; i < count; ++i)
                items.push_back({{"description", "Line " + std::to_string(i)}, {"quantity", 1 + random_() % 5},
                                 {"unitPrice", std::round(price(random_) * 1000) / 1000}});
            const char* currencies[] = {"USD", "IQD", "EUR"};
            // Customer 1 is the one the test's setup created; discount is drawn from 0 to 9 and
            // tax rate from 0 to 19.
            const json draft = {{"invoiceDate", "2026-01-15"}, {"customerId", 1},
                                {"currency", currencies[random_() % 3]}, {"language", "en"},
                                {"discount", random_() % 10}, {"taxRate", random_() % 20}, {"items", items}};
            const auto id = call("createInvoice", {{"draft", draft}, {"companyId", 1}, {"status", "sent"}});
            // No answer means the server died during this request; the write stays out of the
            // ledger, so only the whole-database checks see it if it landed.
            if (!id) return false;
            ledger_.itemsByInvoice[*id] = count;
        } else {
            auto it = ledger_.itemsByInvoice.begin();
            // Picks an acknowledged invoice by position in id order: with 5 invoices and a draw of
            // 12, 12 % 5 = 2 selects the third.
            std::advance(it, random_() % ledger_.itemsByInvoice.size());
            // A rounded price divided by 4, so a multiple of 0.25 from 0 to 125: a price of 37.6
            // rounds to 38 and pays 9.5.
            const auto id = call("addPayment", {{"invoiceId", it->first}, {"amount", std::round(price(random_)) / 4},
                                                {"paymentDate", "2026-02-01"}, {"method", "cash"}});
            if (!id) return false;
            ledger_.invoiceByPayment[*id] = it->first;
        }
        return true;
    }

private:
    // Yields the result as an id only for HTTP 200 with ok true; no response or another status
    // yields nullopt quietly, as a kill causes those, while a 200 without ok true also fails the
    // test.
    std::optional<std::int64_t> call(const std::string& op, const json& args) {
        const auto res = client_.Post("/bridge", headers_, json{{"op", op}, {"args", args}}.dump(), "application/json");
        if (!res || res->status != 200) return std::nullopt;
        const json reply = json::parse(res->body);
        EXPECT_EQ(reply["ok"], true) << op << ": " << res->body;
        return reply["ok"] == true ? std::optional(reply["result"].get<std::int64_t>()) : std::nullopt;
    }

    httplib::Client client_;
    httplib::Headers headers_;
    Ledger& ledger_;
    // Seeded from the round number, so each round's writes repeat from run to run.
    std::mt19937 random_;
};

// Unset gives 20 kills; atoi turns a non-numeric value into 0, which runs no rounds.
int killCount() {
    const char* set = std::getenv("TALLYVANE_CRASH_KILLS");
    return set ? std::atoi(set) : 20;
}

TEST(CrashSafety, KillingTheServerMidWriteLosesNoAcknowledgedWriteAndBreaksNoRule) {
    test::TempDir config;
    // A fixed seed makes the kill points repeat from run to run.
    std::mt19937 random(7);
    Ledger ledger;
    const int kills = killCount();
    const auto started = std::chrono::steady_clock::now();
    {
        // A first app creates the customer every draft names as customerId 1, and is torn down
        // before the kill rounds begin.
        test::ServedApp setup(config.path());
        httplib::Client client("127.0.0.1", setup.port());
        const auto res = client.Post("/bridge", {{"Authorization", "Bearer test-token"}},
                                     R"({"op":"createCustomer","args":{"companyId":1,"customer":{"name":"Acme","nameArabic":"","email":"","phone":"","address":"","addressArabic":"","taxNumber":"","notes":""}}})",
                                     "application/json");
        ASSERT_TRUE(res && json::parse(res->body)["result"] == 1);
    }
    for (int round = 0; round < kills; ++round) {
        // Each round starts a new app on the same config folder, so it works on the file the
        // previous SIGKILL left.
        test::ServedApp app(config.path());
        std::mutex mutex;
        std::condition_variable progressed;
        std::size_t acknowledged = 0;
        bool gone = false;
        std::thread writing([&] {
            Writer writer(app.port(), app.token(), ledger, static_cast<unsigned>(round));
            while (writer.writeOne()) {
                std::lock_guard lock(mutex);
                ++acknowledged;
                progressed.notify_all();
            }
            // Set once the loop ends, so the wait below also ends if the server fails before the
            // target is reached.
            std::lock_guard lock(mutex);
            gone = true;
            progressed.notify_all();
        });
        // The kill lands after a random number of acknowledged writes, while
        // the writer is sending the next one.
        const std::size_t target = 1 + random() % 6;
        {
            std::unique_lock lock(mutex);
            progressed.wait(lock, [&] { return acknowledged >= target || gone; });
        }
        // The writer's request in flight gets no answer, writeOne returns false and its loop ends.
        app.stop(SIGKILL);
        // Joined before the next round, since the ledger has no lock of its own.
        writing.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    Database db(config / "com.tallyvane.app" / "invoice.db");
    EXPECT_EQ(db.select("PRAGMA integrity_check").front().at(0).toText(), "ok");
    EXPECT_EQ(db.select("PRAGMA foreign_key_check").size(), 0u);
    for (const auto& [invoice, items] : ledger.itemsByInvoice)
        EXPECT_EQ(db.select("SELECT 1 FROM invoice_items WHERE invoice_id = $1", {invoice}).size(), items) << invoice;
    for (const auto& [payment, invoice] : ledger.invoiceByPayment)
        EXPECT_EQ(db.select("SELECT invoice_id FROM payments WHERE id = $1", {payment}).at(0).at(0).toInt(), invoice);
    // Covers every stored invoice, including any whose create a kill cut off before
    // acknowledgement: no invoice may be stored without its lines.
    EXPECT_EQ(db.select("SELECT id FROM invoices i WHERE NOT EXISTS "
                        "(SELECT 1 FROM invoice_items WHERE invoice_id = i.id)")
                  .size(),
              0u);
    // The payments column sums the actual payment rows, 0 through COALESCE when there are none, so
    // stored paid and balance are judged against the rows.
    const Rows invoices = db.select(
        "SELECT i.id, i.currency, i.discount, i.tax_rate, i.subtotal, i.total, i.paid, i.balance, i.status, "
        "(SELECT COALESCE(SUM(amount), 0) FROM payments WHERE invoice_id = i.id) AS payments FROM invoices i");
    for (const auto& row : invoices) {
        std::vector<TotalsLine> lines;
        for (const auto& item : db.select("SELECT quantity, unit_price FROM invoice_items WHERE invoice_id = $1",
                                          {row["id"].toInt()}))
            lines.push_back({item["quantity"].toDouble(), item["unit_price"].toDouble()});
        // Totals are recomputed from the stored lines and payments and compared with exact
        // equality, so stored figures must match the computation to the bit.
        const Totals t = computeTotals(lines, row["discount"].toDouble(), row["tax_rate"].toDouble(),
                                       row["payments"].toDouble(), row["currency"].toText());
        EXPECT_EQ(row["subtotal"].toDouble(), t.subtotal) << row["id"].toInt();
        EXPECT_EQ(row["total"].toDouble(), t.total) << row["id"].toInt();
        EXPECT_EQ(row["paid"].toDouble(), t.paid) << row["id"].toInt();
        EXPECT_EQ(row["balance"].toDouble(), t.balance) << row["id"].toInt();
        // The stored status must be what deriveStoredStatus gives from itself and the recomputed
        // total and paid.
        EXPECT_EQ(row["status"].toText(), deriveStoredStatus(row["status"].toText(), t.total, t.paid));
    }
    std::cout << "[ figures  ] " << kills << " kills in " << seconds << " s; " << ledger.itemsByInvoice.size()
              << " invoices and " << ledger.invoiceByPayment.size() << " payments acknowledged, all present; "
              << invoices.size() << " invoices stored\n";
}

// A fresh client per call; with no response the reply is ok false with error "no answer", so
// callers can index it either way.
json post(int port, const json& request) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(120));
    const auto res = client.Post("/bridge", {{"Authorization", "Bearer test-token"}}, request.dump(), "application/json");
    return res ? json::parse(res->body) : json{{"ok", false}, {"error", "no answer"}};
}

json newCustomer(int port, const std::string& name) {
    return post(port, {{"op", "createCustomer"},
                       {"args",
                        {{"companyId", 1},
                         {"customer",
                          {{"name", name}, {"nameArabic", ""}, {"email", ""}, {"phone", ""}, {"address", ""},
                           {"addressArabic", ""}, {"taxNumber", ""}, {"notes", ""}}}}}});
}

// As a sync tool does: a copy written aside, then renamed over invoice.db
// while the host runs; then the host is killed.
TEST(CrashSafety, AFileReplacedUnderARunningHostIsNeitherWrittenNorOverwrittenByItsJournal) {
    test::TempDir config, elsewhere;
    const auto file = config / "com.tallyvane.app" / "invoice.db";
    {
        // A second app writes two customers into its own file and is torn down at the block's end,
        // before that file is copied.
        test::ServedApp other(elsewhere.path());
        for (const char* name : {"Synced 1", "Synced 2"}) ASSERT_EQ(newCustomer(other.port(), name)["ok"], true);
    }
    test::ServedApp app(config.path());
    for (int i = 0; i < 20; ++i) ASSERT_EQ(newCustomer(app.port(), "Local " + std::to_string(i))["ok"], true);

    // Written beside the file and then renamed over it, which swaps the directory entry under the
    // running host.
    std::filesystem::copy_file(elsewhere / "com.tallyvane.app" / "invoice.db", config / "synced.tmp");
    std::filesystem::rename(config / "synced.tmp", file);
    // The host's next write is refused with this message instead of going into either file.
    EXPECT_EQ(newCustomer(app.port(), "Lost")["error"],
              "invoice.db was moved or replaced by another program; restart Tallyvane");
    // SIGKILL leaves no clean close, so any journal the host kept is still there at the restart.
    app.stop(SIGKILL);

    test::ServedApp restarted(config.path());
    const json customers = post(restarted.port(), {{"op", "listCustomers"}, {"args", {{"companyId", 1}}}});
    ASSERT_EQ(customers["ok"], true) << customers.dump();
    std::vector<std::string> names;
    for (const auto& customer : customers["result"]) names.push_back(customer["name"]);
    // Only the synced customers: the 20 local ones belonged to the replaced file, and nothing from
    // its journal reached the new one.
    EXPECT_EQ(names, (std::vector<std::string>{"Synced 1", "Synced 2"}));
    EXPECT_EQ(newCustomer(restarted.port(), "After")["ok"], true);
    restarted.stop();
    EXPECT_EQ(Database(file).select("PRAGMA integrity_check").front().at(0).toText(), "ok");
}

}  // namespace
}  // namespace tallyvane
