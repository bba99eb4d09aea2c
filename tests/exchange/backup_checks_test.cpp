// Hostile backups: every value that would poison the data is refused before
// the restore is kept, naming the row and field at fault, and the database
// stays exactly as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>

#include "api/bridge.h"
#include "exchange/backup_tables.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

// A consistent backup of two companies: invoice 1 (USD, 2 × 10.5, discount 1,
// tax 10 %, one payment of 5) and proposal 1 belong to company 1.
json goodBackup() {
    // The figures agree with one another. Subtotal 21 is 2 × 10.5, tax 2 is 10 % of 21 − 1 = 20,
    // and total 22 is 21 − 1 + 2. Balance 17 is 22 less the single payment of 5, which is why the
    // status is partial. The second customer and product belong to company 2, so cross-company
    // edits have a target.
    return json::parse(R"({"app":"tallyvane","version":1,"exportedAt":"2025-01-01T00:00:00.000Z","data":{
      "settings":[{"key":"language","value":"ar"},{"key":"active_company_id","value":"1"}],
      "companies":[{"id":1,"name":"One","invoice_prefix":"A-","logo":"data:image/png;base64,iVBOR="},
                   {"id":2,"name":"Two","invoice_prefix":"B-","logo":""}],
      "customers":[{"id":1,"company_id":1,"name":"C1"},{"id":2,"company_id":2,"name":"C2"}],
      "products":[{"id":1,"company_id":1,"name":"P1","unit_price":10.5},{"id":2,"company_id":2,"name":"P2"}],
      "invoices":[{"id":1,"company_id":1,"invoice_number":"A-00001","invoice_date":"2025-01-02",
                   "due_date":"2025-02-01","customer_id":1,"currency":"USD","language":"bilingual","subtotal":21,
                   "discount":1,"tax_rate":10,"tax":2,"total":22,"paid":5,"balance":17,"status":"partial"}],
      "invoice_items":[{"id":1,"invoice_id":1,"product_id":1,"position":0,"description":"P1","quantity":2,
                        "unit_price":10.5,"total":21}],
      "payments":[{"id":1,"invoice_id":1,"amount":5,"payment_date":"2025-01-03","method":"cash"}],
      "proposals":[{"id":1,"company_id":1,"proposal_number":"QT-00001","proposal_date":"2025-01-01",
                    "valid_until":null,"customer_id":1,"currency":"IQD","language":"en","subtotal":3000,
                    "discount":0,"tax_rate":0,"tax":0,"total":3000,"status":"sent","invoice_id":null}],
      "proposal_items":[{"id":1,"proposal_id":1,"product_id":null,"position":0,"description":"Work",
                         "quantity":3,"unit_price":1000,"total":3000}]}})");
}

// Members are built in declaration order, and that order is needed. file is derived from dir, the
// bridge is given file, and db is opened only in the constructor body, once the bridge has been
// asked something.
class BackupChecksTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "invoice.db";
    Bridge bridge{"browser", file};
    std::unique_ptr<Database> db;

    // The first request makes the bridge open the database file. Only after that does the fixture
    // open its own connection to the same file for snapshots and direct queries.
    BackupChecksTest() {
        send("loadSettings", json::object());
        db = std::make_unique<Database>(file);
    }

    // Each operation is one text round trip. The op name and args are packed into a JSON request
    // and handed to the bridge as a string, and its text answer is parsed back, carrying ok and
    // either result or error.
    json send(const std::string& op, const json& args) {
        return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
    }
    // Hands the backup over as text rather than a path, so each case can edit the document in
    // memory without touching disk.
    json restore(const std::string& text) { return send("restoreBackup", {{"text", text}}); }

    // Every row of every table, in storage classes.
    std::string snapshot() {
        // Cells are joined with | and each row ends with a line break. Tables follow
        // backupTables() order and rows follow rowid order within a table, so an added, removed or
        // edited row changes the string.
        std::string all;
        for (const BackupTable& table : backupTables())
            for (const Row& row : db->select("SELECT * FROM " + std::string(table.name) + " ORDER BY rowid")) {
                for (std::size_t i = 0; i < row.size(); ++i) all += row.at(i).toText() + "|";
                all += "\n";
            }
        return all;
    }

    // The refusal's description, from the answer's error text.
    static json refusal(const json& answer) {
        // value() yields an empty string when the answer has no error member, which then fails the
        // prefix test.
        const std::string error = answer.value("error", "");
        const std::string prefix = "backupRefused ";
        // Anything other than a refusal is wrapped under a not a refusal key that holds the whole
        // answer. The later comparison then fails and prints what came back, instead of the parse
        // below throwing on text that is not JSON.
        if (answer["ok"] == true || !error.starts_with(prefix)) return json{{"not a refusal", answer}};
        return json::parse(error.substr(prefix.size()));
    }
};

// Reading the status back shows the rows were committed, not only that the answer said ok.
TEST_F(BackupChecksTest, AConsistentBackupRestoresWhole) {
    const json answer = restore(goodBackup().dump());
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_EQ(db->select("SELECT status, paid FROM invoices").front()["status"].toText(), "partial");
}

// One edit to the good backup: the value is written at path, and the refusal it must provoke is
// compared field by field.
struct HostileValue {
    const char* what;
    json::json_pointer path;  // into the document
    json value;
    json expected;  // table, row, field, reason of the refusal (row 0: named by id only)
};

// Values can be wrong in kind as well as content. 1e400 and -1e999 arrive as JSON strings whose
// number text overflows a double. INT64_MAX lies above the 2^53 limit on ids. Ids start at 1, so 0
// is out of range.
TEST_F(BackupChecksTest, EveryHostileValueIsRefusedNamingItsRowAndFieldWithNothingChanged) {
    // The good backup is restored first so the database holds real rows. Every refused case must
    // leave exactly these rows, not an empty database.
    ASSERT_TRUE(restore(goodBackup().dump())["ok"]);
    const std::string before = snapshot();
    using P = json::json_pointer;
    // Rows are counted from 1 in document order, so /data/settings/1/key is row 2. The cross
    // checks (company, reference, lines and payments) report row 0 with the row's id. Worked
    // cases: subtotal 2100 against one line totalling 21, paid 22 against payments summing 5,
    // status paid while 5 of 22 is paid, and 2025-02-29 in a year that is not a leap year. A
    // repeated id is reported at its second occurrence.
    const std::vector<HostileValue> cases{
        {"a total too large for a number", P("/data/invoices/0/total"), "1e400",
         {{"table", "invoices"}, {"row", 1}, {"field", "total"}, {"reason", "notNumber"}}},
        {"a payment too small for a number", P("/data/payments/0/amount"), "-1e999",
         {{"table", "payments"}, {"row", 1}, {"field", "amount"}, {"reason", "notNumber"}}},
        {"a payment of nothing", P("/data/payments/0/amount"), 0,
         {{"table", "payments"}, {"row", 1}, {"field", "amount"}, {"reason", "notPositive"}}},
        {"a payment taken back", P("/data/payments/0/amount"), -5,
         {{"table", "payments"}, {"row", 1}, {"field", "amount"}, {"reason", "notPositive"}}},
        {"a quantity in words", P("/data/invoice_items/0/quantity"), "abc",
         {{"table", "invoice_items"}, {"row", 1}, {"field", "quantity"}, {"reason", "notNumber"}}},
        {"a date in another format", P("/data/invoices/0/invoice_date"), "31/12/2025",
         {{"table", "invoices"}, {"row", 1}, {"field", "invoice_date"}, {"reason", "notDate"}}},
        {"a day the calendar lacks", P("/data/proposals/0/valid_until"), "2025-02-29",
         {{"table", "proposals"}, {"row", 1}, {"field", "valid_until"}, {"reason", "notDate"}}},
        {"an unknown status", P("/data/invoices/0/status"), "lost",
         {{"table", "invoices"}, {"row", 1}, {"field", "status"}, {"reason", "notAllowed"}}},
        {"an unknown language", P("/data/proposals/0/language"), "fr",
         {{"table", "proposals"}, {"row", 1}, {"field", "language"}, {"reason", "notAllowed"}}},
        {"an unknown interface language", P("/data/settings/0/value"), "fr",
         {{"table", "settings"}, {"row", 1}, {"field", "value"}, {"reason", "notAllowed"}}},
        {"a setting without a key", P("/data/settings/1/key"), nullptr,
         {{"table", "settings"}, {"row", 2}, {"field", "key"}, {"reason", "missing"}}},
        {"an id beyond 2^53", P("/data/customers/1/id"), INT64_MAX,
         {{"table", "customers"}, {"row", 2}, {"field", "id"}, {"reason", "outOfRange"}}},
        {"an id of zero", P("/data/products/0/id"), 0,
         {{"table", "products"}, {"row", 1}, {"field", "id"}, {"reason", "outOfRange"}}},
        {"a fractional id", P("/data/invoices/0/customer_id"), 1.5,
         {{"table", "invoices"}, {"row", 1}, {"field", "customer_id"}, {"reason", "notInteger"}}},
        {"a number where a text belongs", P("/data/customers/0/name"), 12,
         {{"table", "customers"}, {"row", 1}, {"field", "name"}, {"reason", "notText"}}},
        {"a logo at an outside address", P("/data/companies/0/logo"), "http://example.com/logo.png",
         {{"table", "companies"}, {"row", 1}, {"field", "logo"}, {"reason", "notPicture"}}},
        {"a stamp at an outside address", P("/data/companies/1/invoice_design"),
         R"({"companyStampImage":"https://example.com/s.png"})",
         {{"table", "companies"}, {"row", 2}, {"field", "invoice_design"}, {"reason", "notPicture"}}},
        {"a number length of a thousand", P("/data/companies/0/invoice_number_length"), 1000,
         {{"table", "companies"}, {"row", 1}, {"field", "invoice_number_length"}, {"reason", "outOfRange"}}},
        {"due days beyond the calendar", P("/data/companies/0/default_due_days"), 2932896,
         {{"table", "companies"}, {"row", 1}, {"field", "default_due_days"}, {"reason", "outOfRange"}}},
        {"a customer of another company", P("/data/invoices/0/customer_id"), 2,
         {{"table", "invoices"}, {"row", 0}, {"id", 1}, {"field", "customer_id"}, {"reason", "otherCompany"}}},
        {"a product of another company", P("/data/invoice_items/0/product_id"), 2,
         {{"table", "invoice_items"}, {"row", 0}, {"id", 1}, {"field", "product_id"}, {"reason", "otherCompany"}}},
        {"a customer the backup lacks", P("/data/proposals/0/customer_id"), 99,
         {{"table", "proposals"}, {"row", 0}, {"id", 1}, {"field", "customer_id"}, {"reason", "noSuchRow"}}},
        {"a total its lines contradict", P("/data/invoices/0/subtotal"), 2100,
         {{"table", "invoices"}, {"row", 0}, {"id", 1}, {"field", "subtotal"}, {"reason", "linesDisagree"}}},
        {"a line total its quantity contradicts", P("/data/proposal_items/0/total"), 1,
         {{"table", "proposal_items"}, {"row", 0}, {"id", 1}, {"field", "total"}, {"reason", "linesDisagree"}}},
        {"paid more than its payments", P("/data/invoices/0/paid"), 22,
         {{"table", "invoices"}, {"row", 0}, {"id", 1}, {"field", "paid"}, {"reason", "paymentsDisagree"}}},
        {"a paid status with partial payment", P("/data/invoices/0/status"), "paid",
         {{"table", "invoices"}, {"row", 0}, {"id", 1}, {"field", "status"}, {"reason", "paymentsDisagree"}}},
        {"a repeated id", P("/data/customers/1/id"), 1,
         {{"table", "customers"}, {"row", 2}, {"field", "id"}, {"reason", "duplicate"}}},
    };
    // A fresh copy per case keeps the edits from stacking. Writing through a json pointer also
    // adds an absent member, as happens with invoice_design on company 2 and invoice_number_length
    // on company 1.
    for (const HostileValue& c : cases) {
        json backup = goodBackup();
        backup[c.path] = c.value;
        json found = refusal(restore(backup.dump()));
        // The detail text is not pinned by these cases, so it is removed before comparing.
        found.erase("detail");
        // A refusal that names a row can carry the row's id as well, as the duplicate refusal in
        // the restore tests does. The id is therefore dropped when the case does not expect one.
        if (!c.expected.contains("id")) found.erase("id");
        EXPECT_EQ(found, c.expected) << c.what;
        // Checked after every case, so a refusal that left part of a restore behind is caught at
        // the case that caused it.
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

// Payments, paid and balance are made to agree with each other: nothing is paid and the balance
// equals the total of 22. That leaves status paid as the only inconsistent value, and the detail
// the refusal carries is pinned as sent.
TEST_F(BackupChecksTest, AStatusPaidWithNothingPaidIsRefused) {
    json backup = goodBackup();
    backup["/data/payments"_json_pointer] = json::array();
    backup["/data/invoices/0/paid"_json_pointer] = 0;
    backup["/data/invoices/0/balance"_json_pointer] = 22;
    backup["/data/invoices/0/status"_json_pointer] = "paid";
    const json found = refusal(restore(backup.dump()));
    EXPECT_EQ(found.value("field", ""), "status") << found.dump();
    EXPECT_EQ(found.value("reason", ""), "paymentsDisagree");
    EXPECT_EQ(found.value("detail", ""), "sent");
}

TEST_F(BackupChecksTest, TheIdCountersFollowTheRestoredRows) {
    // A counter left at the largest id by an earlier restore stops every create.
    db->executeScript("UPDATE sqlite_sequence SET seq = 9223372036854775807");
    json backup = goodBackup();
    backup["/data/customers/1/id"_json_pointer] = 9007199254740992;  // 2^53, the largest id allowed
    // The first restore brings an id of exactly 2^53, and the second brings back ids no larger
    // than 2. The creates below get 3 and 2 only if the counters follow the last restore's rows
    // rather than keeping 2^53 or the value set above.
    ASSERT_TRUE(restore(backup.dump())["ok"]);
    ASSERT_TRUE(restore(goodBackup().dump())["ok"]);
    json customer = json::object();
    // createCustomer is given every customer field, each filled with the same text.
    for (const char* field : {"name", "nameArabic", "email", "phone", "address", "addressArabic", "taxNumber", "notes"})
        customer[field] = "New";
    const json created = send("createCustomer", {{"companyId", 1}, {"customer", customer}});
    ASSERT_TRUE(created["ok"]) << created.dump();
    // Customers 1 and 2 came from the backup, so the next id is 3.
    EXPECT_EQ(created["result"], 3);
    const json invoice = send("createInvoice", {{"companyId", 1},
                                                {"draft",
                                                 {{"invoiceDate", "2025-03-01"},
                                                  {"customerId", 1},
                                                  {"currency", "IQD"},
                                                  {"language", "en"},
                                                  {"items", json::array()}}}});
    // The backup holds invoice 1, so a draft with no items becomes invoice 2.
    EXPECT_EQ(invoice["result"], 2) << invoice.dump();
}

}  // namespace
}  // namespace tallyvane
