/*
 * Drives the settings and company-list operations through the Bridge's JSON text interface,
 * against a database file in a per-test temporary directory, and checks the replies. The fixture
 * owns the directory and the Bridge, and call sends an operation with no arguments and returns its
 * result. store first makes the Bridge create the database, then writes a raw settings row through
 * a separate Database connection. The next loadSettings call reads that row back, so tests can
 * feed stored texts that the settings screen itself would never write.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/bridge.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using json = nlohmann::ordered_json;

class SettingsOperationsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The Bridge is declared after dir, and members are initialised in declaration order, so the
    // temporary directory already exists when the database path inside it is formed.
    Bridge bridge{"browser", dir / "invoice.db"};

    json call(const std::string& op) {
        // Only op is sent, with no args member, so this helper suits only operations that take no
        // arguments.
        const json reply = json::parse(bridge.handle(R"({"op":")" + op + R"("})"));
        // EXPECT rather than ASSERT: a refused reply is printed whole, and the test goes on to its
        // own checks.
        EXPECT_EQ(reply["ok"], true) << reply.dump();
        return reply["result"];
    }
    void store(const std::string& key, const std::string& value) {
        // Any Bridge operation opens the database first, so the settings table exists before the
        // raw insert below runs against it.
        call("listCompanies");
        // A short-lived connection writes the row directly. INSERT OR REPLACE lets a test store
        // the same key again, as the per-field cases do.
        Database(dir / "invoice.db")
            .execute("INSERT OR REPLACE INTO settings (key, value) VALUES ($1, $2)", {key, value});
    }
};

TEST_F(SettingsOperationsTest, AFreshDatabaseLoadsThe27FieldsWithTheirDefaults) {
    const json s = call("loadSettings");
    EXPECT_EQ(s.size(), 27u);
    EXPECT_EQ(s["language"], "en");
    EXPECT_EQ(s["theme"], "light");
    EXPECT_EQ(s["activeCompanyId"], 1);
    EXPECT_EQ(s["invoicePrefix"], "INV-");
    EXPECT_EQ(s["invoiceNumberLength"], 5);
    EXPECT_EQ(s["defaultDueDays"], 30);
    EXPECT_EQ(s["proposalPrefix"], "QT-");
    EXPECT_EQ(s["invoiceDesign"].size(), 56u);
    EXPECT_EQ(s["invoiceDesign"]["accentColor"], "#0f766e");
    // Only the first four keys' order is checked. Iterating an ordered_json keeps the order in
    // which the reply listed them.
    const std::vector<std::string> order = {"language", "theme", "activeCompanyId", "companyName"};
    auto it = s.begin();
    for (const auto& name : order) EXPECT_EQ((it++).key(), name);
}

TEST_F(SettingsOperationsTest, StoredTextsAreParsedPerFieldAndBadNumbersKeepTheDefault) {
    struct Case {
        const char* key;
        const char* stored;
        const char* field;
        json expected;
    } cases[] = {
        {"invoice_number_length", "abc", "invoiceNumberLength", 5},
        {"invoice_number_length", "7", "invoiceNumberLength", 7},
        {"default_tax_rate", "12.5", "defaultTaxRate", 12.5},
        {"default_tax_rate", "Infinity", "defaultTaxRate", 0},
        {"active_company_id", "3", "activeCompanyId", 3},
        {"company_name_arabic", "شركة", "companyNameArabic", "شركة"},
        {"theme", "dark", "theme", "dark"},
    };
    // All cases share one database, so each store overwrites the row an earlier case left for that
    // key. For example, invoice_number_length goes from abc, which reads back as the default 5, to
    // 7, which reads back as 7.
    for (const auto& c : cases) {
        store(c.key, c.stored);
        EXPECT_EQ(call("loadSettings")[c.field], c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsOperationsTest, AStoredDesignIsNormalisedAndBrokenJsonKeepsTheDefaults) {
    // A watermarkOpacity of 75 is read back as 60, and the unknown member is dropped, so the
    // stored design is normalised rather than passed through.
    store("invoice_design", R"({"paperSize":"A5","watermarkOpacity":75,"unknown":1})");
    json design = call("loadSettings")["invoiceDesign"];
    EXPECT_EQ(design["paperSize"], "A5");
    EXPECT_EQ(design["watermarkOpacity"], 60);
    EXPECT_FALSE(design.contains("unknown"));
    // Text that fails to parse gives the whole default design, so paperSize returns to A4 even
    // though A5 was stored just before.
    store("invoice_design", "{broken");
    EXPECT_EQ(call("loadSettings")["invoiceDesign"]["paperSize"], "A4");
}

TEST_F(SettingsOperationsTest, TheCompanyListCountsEachCompanysRecords) {
    // The first call creates the file and its tables. The inserts below need those tables to
    // exist.
    call("listCompanies");  // creates and migrates
    {
        // The block closes this connection before the Bridge reads the list again.
        Database db(dir / "invoice.db");
        db.executeScript(R"sql(
            INSERT INTO companies (name, name_ar, invoice_prefix) VALUES ('Second', 'الثانية', 'SC-');
            INSERT INTO customers (name, company_id) VALUES ('a', 2), ('b', 2), ('c', 1);
            INSERT INTO products (name, company_id) VALUES ('p', 2);
        )sql");
    }
    const json list = call("listCompanies");
    ASSERT_EQ(list.size(), 2u);
    // Company 2 has two customers, one product and no invoices. Equality on ordered_json also
    // compares key order, so the reply must list its members in this order.
    EXPECT_EQ(list[1], json::parse(R"({"id":2,"name":"Second","nameArabic":"الثانية","logo":"","invoicePrefix":"SC-",
                                      "invoiceCount":0,"customerCount":2,"productCount":1})"));
    // Company 1's count holds only its own customer, c, which shows the counts are taken per
    // company.
    EXPECT_EQ(list[0]["customerCount"], 1);
}

}  // namespace
}  // namespace tallyvane
