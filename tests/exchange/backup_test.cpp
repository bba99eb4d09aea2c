/*
 * Exercises backup export, open and restore end to end through the bridge, using the same text
 * requests the interface sends. Rows are arranged and inspected over a second direct connection to
 * the database file. snapshot() prints every cell with its storage class, so a round trip must
 * bring back each id, text, integer and real exactly. The tests cover the exported layout,
 * defaults for older documents that lack columns or companies, repeated members, refusal of
 * malformed documents, and a refused restore that must leave the file byte-for-byte unchanged.
 * Each test starts from a freshly migrated database in its own temporary folder.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "api/bridge.h"
#include "exchange/backup_tables.h"
#include "exchange/json_text.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

// A database reached through the bridge, as the interface reaches it, and a
// second connection to the same file to arrange and inspect rows directly.
class BackupTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "invoice.db";
    Bridge bridge{"browser", file};
    std::unique_ptr<Database> db;

    BackupTest() {
        send("loadSettings", json::object());  // opens and migrates
        db = std::make_unique<Database>(file);
    }

    json send(const std::string& op, const json& args) {
        return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
    }
    // Records a failure naming the op when the answer is not ok, and hands back the result member.
    json result(const std::string& op, const json& args) {
        const json answer = send(op, args);
        EXPECT_TRUE(answer["ok"]) << op << ": " << answer.dump();
        return answer["result"];
    }
    // The opposite check: the op must be refused. Its error text is returned, or an empty string
    // when the answer carries none.
    std::string error(const std::string& op, const json& args) {
        const json answer = send(op, args);
        EXPECT_FALSE(answer["ok"]) << op;
        return answer.value("error", "");
    }

    // Every row of every backup table with each cell's storage class, so
    // that 100 stored as a real differs from 100 stored as an integer.
    std::string snapshot() {
        std::string all;
        for (const BackupTable& table : backupTables()) {
            all += std::string(table.name) + ":\n";
            for (const Row& row : db->select("SELECT * FROM " + std::string(table.name) + " ORDER BY rowid")) {
                for (std::size_t i = 0; i < row.size(); ++i) {
                    const Value& v = row.at(i);
                    // Reals go through jsNumberText rather than std::to_string. std::to_string
                    // prints six decimals, which would turn the sample payment of 1e-7 into
                    // 0.000000 and 3e21 into a long digit string.
                    all += v.isNull() ? "null" : v.isInteger() ? "i" + std::to_string(v.integer())
                                             : v.isReal()    ? "r" + jsNumberText(v.real())
                                                             : "t" + v.toText();
                    all += "|";
                }
                all += "\n";
            }
        }
        return all;
    }

    // Starts from no rows at all, as the arranged rows take fixed ids.
    void clearTables() {
        // Deletes in reverse backup table order, so item, payment and proposal rows go before the
        // invoices, customers and companies their columns refer to.
        for (auto table = backupTables().rbegin(); table != backupTables().rend(); ++table)
            db->execute("DELETE FROM " + std::string(table->name));
    }

    // Each value probes one round-trip hazard: quotes and a backslash inside texts, a raw line
    // break and tab, Arabic text and an emoji, and 0.1 and 1e-7, which have no exact binary form.
    // 3e21 is far beyond the 64-bit integer range and must stay a real. The figures still agree:
    // 1000 × 0.1 = 100, 12.5 % of 100 = 12.5, total 112.5, balance 112.5 − 1e-7, and 3 × 1e21 =
    // 3e21.
    void addSampleRecords() {
        clearTables();
        db->executeScript(R"sql(
            INSERT INTO settings (key, value) VALUES ('language', 'ar'), ('theme', 'dark');
            INSERT INTO companies (id, name, name_ar, invoice_prefix, default_tax_rate, invoice_design, logo)
              VALUES (3, 'Acme "Trading"', 'أكمي للتجارة', 'AC-', 12.5, '{"paper":"a4"}', 'data:image/png;base64,iVBOR=');
            INSERT INTO customers (id, company_id, name, name_ar, notes)
              VALUES (7, 3, 'Line
break	tab', 'عميل', '');
            INSERT INTO products (id, company_id, name, unit_price) VALUES (4, 3, 'Cable', 0.1);
            INSERT INTO invoices (id, company_id, invoice_number, invoice_date, due_date, customer_id, currency,
                                  subtotal, discount, tax_rate, tax, total, paid, balance, status)
              VALUES (11, 3, 'AC-00001', '2025-01-02', '2025-02-01', 7, 'USD', 100.0, 0, 12.5, 12.5, 112.5, 1e-7,
                      112.4999999, 'partial');
            INSERT INTO invoice_items (id, invoice_id, product_id, position, description, quantity, unit_price, total)
              VALUES (21, 11, 4, 0, 'Cable \ "x"', 1000, 0.1, 100.0);
            INSERT INTO payments (id, invoice_id, amount, payment_date, method) VALUES (5, 11, 1e-7, '2025-01-05', 'cash');
            INSERT INTO proposals (id, company_id, proposal_number, proposal_date, valid_until, customer_id,
                                   currency, subtotal, total, invoice_id)
              VALUES (2, 3, 'QT-00001', '2025-01-01', '2025-01-31', 7, 'USD', 3e21, 3e21, 11);
            INSERT INTO proposal_items (id, proposal_id, position, description, quantity, unit_price, total)
              VALUES (9, 2, 0, '٣ أجهزة 😀', 3, 1e21, 3e21);
        )sql");
    }
};

TEST_F(BackupTest, ExportThenRestoreGivesBackEveryRowWithItsIdsTextsAndNumbers) {
    addSampleRecords();
    const std::string before = snapshot();
    const std::string path = dir / "backup.json";
    result("exportBackup", {{"path", path}});
    // Rows are removed and edited after the export, so an equal snapshot can only come from the
    // restore.
    db->executeScript("DELETE FROM proposal_items; DELETE FROM payments; UPDATE products SET name = 'changed'");

    // exportedAt has the date, T, the time to seconds, a dot with three millisecond digits and Z:
    // 10 + 1 + 8 + 4 + 1 = 24 characters.
    EXPECT_EQ(result("openBackup", {{"path", path}})["exportedAt"].get<std::string>().size(), 24u);
    result("restoreBackup", {{"path", path}});
    EXPECT_EQ(snapshot(), before);

    // The text form, which the browser host downloads and uploads, is the same document.
    const std::string text = result("exportBackup", json::object())["text"];
    db->executeScript("DELETE FROM payments");
    result("restoreBackup", {{"text", text}});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BackupTest, TheFileIsIndentedByTwoSpacesWithShortestNumbersAndNoFinalLineBreak) {
    clearTables();
    // default_tax_rate is stored as the real 100.0, which the file must show in its shortest form,
    // 100, as checked below.
    db->executeScript(
        "INSERT INTO settings (key, value) VALUES ('k', 'v');"
        "INSERT INTO companies (id, name, default_tax_rate) VALUES (1, 'A', 100.0)");
    const std::string text = result("exportBackup", json::object())["text"];
    const std::string exportedAt = json::parse(text)["exportedAt"];
    EXPECT_TRUE(text.starts_with("{\n  \"app\": \"tallyvane\",\n  \"version\": 1,\n  \"exportedAt\": \"" + exportedAt +
                                 "\",\n  \"data\": {\n    \"settings\": [\n      {\n        \"key\": \"k\",\n"
                                 "        \"value\": \"v\"\n      }\n    ],\n    \"companies\": [\n      {\n"
                                 "        \"id\": 1,\n        \"name\": \"A\",\n"))
        << text.substr(0, 400);
    EXPECT_NE(text.find("\n        \"default_tax_rate\": 100,\n"), std::string::npos);
    // No line break follows the final brace, and an empty table is still written as [].
    EXPECT_TRUE(text.ends_with("\"proposal_items\": []\n  }\n}"));
    // The first three bytes must not be the UTF-8 byte order mark.
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    // The member order of the whole document is the table and column order.
    const auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> tables;
    for (const auto& [name, rows] : parsed["data"].items()) tables.push_back(name);
    EXPECT_EQ(tables, (std::vector<std::string>{"settings", "companies", "customers", "products", "invoices",
                                                "invoice_items", "payments", "proposals", "proposal_items"}));
    // The export time is marked as UTC by Z, with T right after the ten-character date.
    EXPECT_TRUE(exportedAt.ends_with("Z"));
    EXPECT_EQ(exportedAt[10], 'T');
}

// The document has no version and omits columns the current schema has. Each missing column takes
// its default: quotation_number is empty, status is draft, and the company's proposal_prefix is
// QT-. unknown_member is dropped without refusing the restore.
TEST_F(BackupTest, RowsLackingNewerColumnsTakeTheirDefaults) {
    result("restoreBackup", {{"text", R"({"app":"tallyvane","data":{
        "companies":[{"id":1,"name":"Old"}],
        "customers":[{"id":1,"company_id":1,"name":"C"}],
        "invoices":[{"id":1,"company_id":1,"invoice_number":"INV-1","invoice_date":"2020-01-01",
                     "due_date":"2020-01-31","customer_id":1,"subtotal":5,"total":5,"balance":5,
                     "unknown_member":"ignored"}],
        "invoice_items":[{"id":1,"invoice_id":1,"description":"Work","quantity":1,"unit_price":5,"total":5}]}})"}});
    const Row invoice = db->select("SELECT quotation_number, status, total FROM invoices").front();
    EXPECT_EQ(invoice["quotation_number"].toText(), "");
    EXPECT_EQ(invoice["status"].toText(), "draft");
    EXPECT_EQ(invoice["total"].toDouble(), 5);
    EXPECT_EQ(db->select("SELECT proposal_prefix FROM companies").front().at(0).toText(), "QT-");
}

// With no companies table, the old single-company settings become company 1. The texts are copied,
// next_invoice_number's text 42 is stored as an integer, default_tax_rate's 7.5 is stored as a
// real, and columns the settings never had take their defaults. Rows without company_id go to
// company 1, which is also made the active company.
TEST_F(BackupTest, ABackupFromBeforeCompaniesGetsTheLegacyCompanyFromItsSettings) {
    result("restoreBackup", {{"text", R"({"app":"tallyvane","version":1,"data":{
        "settings":[{"key":"company_name","value":"Old Shop"},{"key":"company_name_arabic","value":"المحل"},
                    {"key":"invoice_prefix","value":"OS-"},{"key":"next_invoice_number","value":"42"},
                    {"key":"default_tax_rate","value":"7.5"},{"key":"default_currency","value":"USD"}],
        "customers":[{"id":5,"name":"C"}],
        "products":[{"id":6,"name":"P","unit_price":2}],
        "invoices":[{"id":8,"invoice_number":"OS-00041","invoice_date":"2020-01-01","due_date":"2020-01-31",
                     "customer_id":5}]}})"}});
    const Row company = db->select("SELECT * FROM companies").front();
    EXPECT_EQ(company["id"].toInt(), 1);
    EXPECT_EQ(company["name"].toText(), "Old Shop");
    EXPECT_EQ(company["name_ar"].toText(), "المحل");
    EXPECT_EQ(company["invoice_prefix"].toText(), "OS-");
    EXPECT_TRUE(company["next_invoice_number"].isInteger());
    EXPECT_EQ(company["next_invoice_number"].toInt(), 42);
    EXPECT_TRUE(company["default_tax_rate"].isReal());
    EXPECT_EQ(company["default_tax_rate"].toDouble(), 7.5);
    EXPECT_EQ(company["invoice_number_length"].toInt(), 5);
    EXPECT_EQ(company["default_due_days"].toInt(), 30);
    EXPECT_EQ(company["default_invoice_language"].toText(), "en");
    for (const char* table : {"customers", "products", "invoices"})
        EXPECT_EQ(db->select(std::string("SELECT company_id FROM ") + table).front().at(0).toInt(), 1) << table;
    EXPECT_EQ(db->select("SELECT value FROM settings WHERE key = 'active_company_id'").front().at(0).toText(), "1");
}

// Both an empty object and an empty array count as a backup with no tables. Every table is
// emptied, yet company 1 is present afterwards with an empty name, the INV- prefix and IQD
// currency.
TEST_F(BackupTest, AnEmptyDataObjectEmptiesEveryTableAndLeavesTheDefaultLegacyCompany) {
    addSampleRecords();
    for (const char* text : {R"({"app":"tallyvane","data":{}})", R"({"app":"tallyvane","data":[]})"}) {
        result("restoreBackup", {{"text", text}});
        EXPECT_EQ(db->select("SELECT COUNT(*) FROM invoices").front().at(0).toInt(), 0);
        const Row company = db->select("SELECT id, name, invoice_prefix, default_currency FROM companies").front();
        EXPECT_EQ(company["id"].toInt(), 1);
        EXPECT_EQ(company["name"].toText(), "");
        EXPECT_EQ(company["invoice_prefix"].toText(), "INV-");
        EXPECT_EQ(company["default_currency"].toText(), "IQD");
    }
}

// A recursive query inserts 120001 settings rows. Every one must be gone after the restore, which
// leaves only its own row kept.
TEST_F(BackupTest, ATableLargerThanOneDeletionBatchIsEmptiedWhole) {
    db->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120001) "
        "INSERT INTO settings (key, value) SELECT 'bulk' || i, '' FROM n");
    result("restoreBackup", {{"text", R"({"app":"tallyvane","data":{"settings":[{"key":"kept","value":"1"}]}})"}});
    EXPECT_EQ(db->select("SELECT COUNT(*) FROM settings WHERE key LIKE 'bulk%'").front().at(0).toInt(), 0);
    EXPECT_EQ(db->select("SELECT value FROM settings WHERE key = 'kept'").front().at(0).toText(), "1");
}

// Each text is tried against both openBackup and restoreBackup, and both must answer with the
// error invalid. Cases include unterminated JSON, an array at the top, a missing or non-text app,
// data that is neither an object nor an array, tables that are not arrays or hold non-objects,
// text after the document, and brackets nested 100000 deep.
TEST_F(BackupTest, EveryInvalidDocumentIsRefusedWithNothingDeleted) {
    addSampleRecords();
    const std::string before = snapshot();
    const std::vector<std::string> invalid{
        "",
        "not json",
        R"({"app":"tallyvane","data":{})",
        R"([{"app":"tallyvane","data":{}}])",
        R"({"data":{}})",
        R"({"app":"other","data":{}})",
        R"({"app":["tallyvane"],"data":{}})",
        R"({"app":"tallyvane"})",
        R"({"app":"tallyvane","data":null})",
        R"({"app":"tallyvane","data":"tables"})",
        R"({"app":"tallyvane","data":{"invoices":{}}})",
        R"({"app":"tallyvane","data":{"invoices":"none"}})",
        R"({"app":"tallyvane","data":{"invoices":[null]}})",
        R"({"app":"tallyvane","data":{"customers":[{"id":1},3]}})",
        R"({"app":"tallyvane","data":{}} trailing)",
        // The last of two members counts, as in JavaScript.
        R"({"app":"tallyvane","data":{},"app":"other"})",
        R"({"app":"tallyvane","data":{"settings":[]},"data":null})",
        R"({"app":"tallyvane","data":{"settings":[],"settings":5}})",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : invalid) {
        EXPECT_EQ(error("openBackup", {{"text", text}}), "invalid") << text.substr(0, 80);
        EXPECT_EQ(error("restoreBackup", {{"text", text}}), "invalid") << text.substr(0, 80);
    }
    // One snapshot after all the attempts shows none of them removed or changed a sample row.
    EXPECT_EQ(snapshot(), before);
}

// The date is passed through only when exportedAt is a string; a number yields null, as does a
// document without the member. The last call also shows that a data array with elements still
// opens.
TEST_F(BackupTest, OpeningReportsTheExportDateOnlyWhenItIsAText) {
    EXPECT_EQ(result("openBackup", {{"text", R"({"app":"tallyvane","exportedAt":"2024-03-05T09:41:07.250Z","data":{}})"}}),
              (json{{"exportedAt", "2024-03-05T09:41:07.250Z"}}));
    EXPECT_EQ(result("openBackup", {{"text", R"({"app":"tallyvane","exportedAt":12,"data":{}})"}}),
              (json{{"exportedAt", nullptr}}));
    EXPECT_EQ(result("openBackup", {{"text", R"({"app":"tallyvane","data":[1,2]})"}}), (json{{"exportedAt", nullptr}}));
}

// When a member repeats, the later one wins at every level. The second settings array replaces the
// first, and inside its row the second key, c, replaces b.
TEST_F(BackupTest, OnlyTheLastOccurrenceOfARepeatedTableIsRestored) {
    result("restoreBackup", {{"text", R"({"app":"tallyvane","data":{
        "settings":[{"key":"a","value":"first"}],
        "settings":[{"key":"b","value":"second","key":"c"}],
        "companies":[{"id":1}]}})"}});
    const Rows rows = db->select("SELECT key, value FROM settings");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["key"].toText(), "c");
    EXPECT_EQ(rows[0]["value"].toText(), "second");
}

// References are judged after all rows are in, so customers may come before the companies they
// name.
TEST_F(BackupTest, AFileListingRowsBeforeTheRowsTheyReferToStillRestores) {
    result("restoreBackup", {{"text", R"({"app":"tallyvane","data":{
        "customers":[{"id":1,"company_id":1,"name":"C"}],
        "companies":[{"id":1,"name":"A"}]}})"}});
    EXPECT_EQ(db->select("SELECT COUNT(*) FROM customers").front().at(0).toInt(), 1);
}

TEST_F(BackupTest, ARestoreThatFailsOnALateRowLeavesTheDatabaseFileByteForByteAsItWas) {
    addSampleRecords();
    // The fixture's own connection is closed before the file's bytes are read.
    db.reset();
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Settle the log into the file so the file alone holds the data.
    Database(file).executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string before = bytes();

    std::string text = R"({"app":"tallyvane","data":{"companies":[{"id":1,"name":"A"}],"customers":[)";
    // Rows 1 to 2000 are valid and the 2001st repeats id 1, so the failure comes only after 2000
    // rows have been written. The refusal names row 2001 and carries the database's constraint
    // message as detail.
    for (int i = 1; i <= 2000; ++i) text += R"({"id":)" + std::to_string(i) + R"(,"company_id":1,"name":"C"},)";
    text += R"({"id":1,"company_id":1,"name":"duplicate id"}]}})";
    EXPECT_EQ(error("restoreBackup", {{"text", text}}),
              R"(backupRefused {"table":"customers","row":2001,"id":1,"field":"id","reason":"duplicate",)"
              R"("detail":"UNIQUE constraint failed: customers.id"})");

    // A reference to a row that does not exist fails at the end, just the same.
    EXPECT_EQ(error("restoreBackup", {{"text", R"({"app":"tallyvane","data":{"companies":[{"id":1}],
        "customers":[{"id":1,"company_id":99,"name":"C"}]}})"}}),
              R"(backupRefused {"table":"customers","row":0,"id":1,"field":"company_id","reason":"noSuchRow",)"
              R"("detail":"99"})");
    // After a second checkpoint the file must match the earlier bytes, showing neither refused
    // restore left anything in it.
    Database(file).executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
    EXPECT_EQ(bytes(), before);
}

}  // namespace
}  // namespace tallyvane
