#include "storage/migrations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "error.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

// "name type notnull default" per column, as PRAGMA table_info reports them.
std::vector<std::string> columns(Database& db, const std::string& table) {
    // A row named value, typed TEXT, NOT NULL, with no default becomes "value TEXT 1 -"; a default
    // appears as its SQL text, so an empty-string default reads as ''.
    std::vector<std::string> out;
    for (const auto& row : db.select("PRAGMA table_info(" + table + ")"))
        out.push_back(row["name"].text() + " " + row["type"].text() + " " + std::to_string(row["notnull"].integer()) +
                      " " + (row["dflt_value"].isNull() ? "-" : row["dflt_value"].text()));
    return out;
}

// Expected columns per table in table_info order; vectors are compared whole, so a column added,
// dropped or moved fails. Defaults are SQL text, e.g. 'INV-' with its quotes or the expression
// datetime('now').
const std::map<std::string, std::vector<std::string>> finalSchema = {
    {"settings", {"key TEXT 0 -", "value TEXT 1 -"}},
    {"companies",
     {"id INTEGER 0 -", "name TEXT 1 ''", "name_ar TEXT 1 ''", "address TEXT 1 ''", "address_ar TEXT 1 ''",
      "phone TEXT 1 ''", "email TEXT 1 ''", "tax_number TEXT 1 ''", "logo TEXT 1 ''", "invoice_prefix TEXT 1 'INV-'",
      "invoice_number_length INTEGER 1 5", "next_invoice_number INTEGER 1 1", "default_currency TEXT 1 'IQD'",
      "default_invoice_language TEXT 1 'en'", "default_tax_rate REAL 1 0", "default_due_days INTEGER 1 30",
      "default_notes TEXT 1 ''", "default_notes_ar TEXT 1 ''", "invoice_design TEXT 1 ''",
      "created_at TEXT 1 datetime('now')", "updated_at TEXT 1 datetime('now')", "proposal_prefix TEXT 1 'QT-'",
      "next_proposal_number INTEGER 1 1", "default_validity_days INTEGER 1 30", "tagline TEXT 1 ''",
      "tagline_ar TEXT 1 ''", "website TEXT 1 ''"}},
    {"customers",
     {"id INTEGER 0 -", "name TEXT 1 -", "name_ar TEXT 1 ''", "email TEXT 1 ''", "phone TEXT 1 ''",
      "address TEXT 1 ''", "address_ar TEXT 1 ''", "tax_number TEXT 1 ''", "notes TEXT 1 ''",
      "created_at TEXT 1 datetime('now')", "updated_at TEXT 1 datetime('now')", "company_id INTEGER 0 -"}},
    {"products",
     {"id INTEGER 0 -", "name TEXT 1 -", "name_ar TEXT 1 ''", "description TEXT 1 ''", "unit TEXT 1 ''",
      "unit_price REAL 1 0", "created_at TEXT 1 datetime('now')", "updated_at TEXT 1 datetime('now')",
      "company_id INTEGER 0 -"}},
    {"invoices",
     {"id INTEGER 0 -", "invoice_number TEXT 1 -", "invoice_date TEXT 1 -", "due_date TEXT 0 -",
      "customer_id INTEGER 1 -", "currency TEXT 1 'IQD'", "language TEXT 1 'en'", "subtotal REAL 1 0",
      "discount REAL 1 0", "tax_rate REAL 1 0", "tax REAL 1 0", "total REAL 1 0", "paid REAL 1 0",
      "balance REAL 1 0", "notes TEXT 1 ''", "notes_ar TEXT 1 ''", "status TEXT 1 'draft'",
      "created_at TEXT 1 datetime('now')", "updated_at TEXT 1 datetime('now')", "company_id INTEGER 0 -",
      "quotation_number TEXT 1 ''"}},
    {"invoice_items",
     {"id INTEGER 0 -", "invoice_id INTEGER 1 -", "product_id INTEGER 0 -", "position INTEGER 1 0",
      "description TEXT 1 -", "description_ar TEXT 1 ''", "quantity REAL 1 1", "unit_price REAL 1 0",
      "total REAL 1 0"}},
    {"payments",
     {"id INTEGER 0 -", "invoice_id INTEGER 1 -", "amount REAL 1 -", "payment_date TEXT 1 -",
      "method TEXT 1 'cash'", "reference TEXT 1 ''", "notes TEXT 1 ''", "created_at TEXT 1 datetime('now')"}},
    {"proposals",
     {"id INTEGER 0 -", "company_id INTEGER 1 -", "proposal_number TEXT 1 -", "proposal_date TEXT 1 -",
      "valid_until TEXT 0 -", "customer_id INTEGER 1 -", "currency TEXT 1 'IQD'", "language TEXT 1 'en'",
      "subtotal REAL 1 0", "discount REAL 1 0", "tax_rate REAL 1 0", "tax REAL 1 0", "total REAL 1 0",
      "notes TEXT 1 ''", "notes_ar TEXT 1 ''", "status TEXT 1 'draft'", "invoice_id INTEGER 0 -",
      "created_at TEXT 1 datetime('now')", "updated_at TEXT 1 datetime('now')"}},
    {"proposal_items",
     {"id INTEGER 0 -", "proposal_id INTEGER 1 -", "product_id INTEGER 0 -", "position INTEGER 1 0",
      "description TEXT 1 -", "description_ar TEXT 1 ''", "quantity REAL 1 1", "unit_price REAL 1 0",
      "total REAL 1 0"}},
};

class MigrationsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "invoice.db";

    // Reads the whole file; a missing file reads as empty.
    std::string bytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A database recorded up to `version`, as an older release left it.
    void applyUpTo(std::int64_t version) {
        Database db(file);
        // Version v means the first v entries, as versions run from 1 without gaps (asserted
        // below): applyUpTo(7) applies versions 1 to 7.
        migrate(db, migrations().first(static_cast<std::size_t>(version)));
    }
    void expectRefused(const std::string& fragment) {
        const std::string before = bytes();
        try {
            // Scoped inside the try, so the Database is destroyed before the catch runs and the
            // bytes are compared after it closed.
            Database db(file);
            migrate(db);
            FAIL() << "expected a refusal";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(bytes(), before) << "a refused file must stay byte for byte as it was";
    }
};

TEST_F(MigrationsTest, AFreshDatabaseReachesTheFinalSchema) {
    Database db(file);
    migrate(db);
    for (const auto& [table, expected] : finalSchema) EXPECT_EQ(columns(db, table), expected) << table;

    std::vector<std::string> indexes;
    // Sorted by name so the list compares in a fixed order; the prefix filter leaves out indexes
    // SQLite makes itself.
    for (const auto& row : db.select("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name"))
        indexes.push_back(row["name"].text());
    EXPECT_EQ(indexes, (std::vector<std::string>{
                           "idx_customer_figures_total", "idx_customers_company", "idx_invoice_items_invoice", "idx_invoices_company",
                           "idx_invoices_company_figures", "idx_invoices_company_order", "idx_invoices_company_status",
                           "idx_invoices_customer", "idx_invoices_date", "idx_invoices_number_lower", "idx_payments_date",
                           "idx_payments_invoice", "idx_products_company", "idx_proposal_items_proposal",
                           "idx_proposals_company", "idx_proposals_company_order", "idx_proposals_company_status",
                           "idx_proposals_customer", "idx_proposals_number_lower"}));

    std::map<std::string, std::string> settings;
    for (const auto& row : db.select("SELECT key, value FROM settings")) settings[row["key"].text()] = row["value"].text();
    EXPECT_EQ(settings, (std::map<std::string, std::string>{
                            {"language", "en"}, {"theme", "light"}, {"default_currency", "IQD"},
                            {"default_invoice_language", "en"}, {"invoice_prefix", "INV-"},
                            {"invoice_number_length", "5"}, {"next_invoice_number", "1"},
                            {"default_tax_rate", "0"}, {"default_due_days", "30"}, {"active_company_id", "1"}}));

    const auto company = db.select("SELECT * FROM companies");
    ASSERT_EQ(company.size(), 1u);
    const Row& c = company[0];
    EXPECT_EQ(c["id"].integer(), 1);
    for (const char* empty : {"name", "name_ar", "address", "address_ar", "phone", "email", "tax_number", "logo",
                              "default_notes", "default_notes_ar", "tagline", "tagline_ar", "website"})
        EXPECT_EQ(c[empty].text(), "") << empty;
    // A company in a new database starts with amounts stated in words; the test of migration 9
    // below shows which older companies get it.
    EXPECT_EQ(c["invoice_design"].text(), R"({"showAmountInWords":true})") << "a new database's company is new";
    EXPECT_EQ(c["invoice_prefix"].text(), "INV-");
    EXPECT_EQ(c["invoice_number_length"].integer(), 5);
    EXPECT_EQ(c["next_invoice_number"].integer(), 1);
    EXPECT_EQ(c["default_currency"].text(), "IQD");
    EXPECT_EQ(c["default_invoice_language"].text(), "en");
    EXPECT_TRUE(c["default_tax_rate"].isReal());
    EXPECT_EQ(c["default_tax_rate"].real(), 0.0);
    EXPECT_EQ(c["default_due_days"].integer(), 30);
    EXPECT_EQ(c["proposal_prefix"].text(), "QT-");
    EXPECT_EQ(c["next_proposal_number"].integer(), 1);
    EXPECT_EQ(c["default_validity_days"].integer(), 30);

    const auto record = db.select("SELECT version, description, success, length(checksum) AS n FROM schema_migrations ORDER BY version");
    const char* names[] = {"initial_schema",   "settings",           "companies",    "proposals",
                           "quotation_number", "company_letterhead", "list_indexes", "dashboard_index",
                           "amount_in_words", "number_case_indexes", "list_page_indexes",
                           "payment_date_index", "kept_figures", "search_indexes"};
    // One record per migration, in order: versions 1, 2, 3… with matching names, each marked
    // successful.
    ASSERT_EQ(record.size(), std::size(names));
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        EXPECT_EQ(record[i]["version"].integer(), i + 1);
        EXPECT_EQ(record[i]["description"].text(), names[i]);
        EXPECT_EQ(record[i]["success"].integer(), 1);
        // 48 bytes is the size of a SHA-384 digest (384 / 8).
        EXPECT_EQ(record[i]["n"].integer(), 48) << "SHA-384";
    }
}

TEST_F(MigrationsTest, MigratingTwiceRunsNothingAgain) {
    applyUpTo(7);
    Database db(file);
    // Versions 1 to 7 are already recorded, so only the later steps run; a single company shows
    // the step that creates one did not run twice.
    EXPECT_NO_THROW(migrate(db));
    EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM companies").at(0)["n"].integer(), 1);
}

TEST_F(MigrationsTest, SingleCompanySettingsBecomeCompanyOneWithItsRecords) {
    // Version 2 is the last before companies, when company details lived as settings keys.
    applyUpTo(2);
    {
        Database db(file);
        db.executeScript(R"sql(
            INSERT OR REPLACE INTO settings (key, value) VALUES
              ('company_name', 'Acme'), ('company_name_arabic', 'أكمي'), ('address', 'Main St'),
              ('address_arabic', 'الشارع'), ('phone', '+1 555'), ('email', 'a@example.com'),
              ('tax_number', 'T-1'), ('logo', 'data:image/png;base64,AA'), ('invoice_prefix', 'AC-'),
              ('invoice_number_length', '4'), ('next_invoice_number', '17'), ('default_currency', 'USD'),
              ('default_invoice_language', 'bilingual'), ('default_tax_rate', '7.5'),
              ('default_due_days', '14'), ('default_notes', 'Thanks'), ('default_notes_arabic', 'شكرا'),
              ('invoice_design', '{"paperSize":"A5"}');
            INSERT INTO customers (name) VALUES ('C');
            INSERT INTO products (name) VALUES ('P');
            INSERT INTO invoices (invoice_number, invoice_date, customer_id) VALUES ('AC-0001', '2024-01-01', 1);
        )sql");
    }
    Database db(file);
    migrate(db);
    const Row c = db.select("SELECT * FROM companies WHERE id = 1").at(0);
    EXPECT_EQ(c["name"].text(), "Acme");
    EXPECT_EQ(c["name_ar"].text(), "أكمي");
    EXPECT_EQ(c["address_ar"].text(), "الشارع");
    EXPECT_EQ(c["invoice_prefix"].text(), "AC-");
    EXPECT_EQ(c["invoice_number_length"].integer(), 4);
    EXPECT_EQ(c["next_invoice_number"].integer(), 17);
    EXPECT_EQ(c["default_currency"].text(), "USD");
    EXPECT_EQ(c["default_invoice_language"].text(), "bilingual");
    EXPECT_EQ(c["default_tax_rate"].real(), 7.5);
    EXPECT_EQ(c["default_due_days"].integer(), 14);
    EXPECT_EQ(c["default_notes_ar"].text(), "شكرا");
    EXPECT_EQ(c["invoice_design"].text(), R"({"paperSize":"A5"})");
    // Rows that had no company are given company 1.
    for (const char* table : {"customers", "products", "invoices"})
        EXPECT_EQ(db.select(std::string("SELECT company_id FROM ") + table).at(0)["company_id"].integer(), 1) << table;
    // The old settings rows are copied, not moved.
    EXPECT_EQ(db.select("SELECT value FROM settings WHERE key = 'company_name'").size(), 1u) << "old rows stay";
}

TEST_F(MigrationsTest, CompaniesAlreadyPresentGetNoNewCompanyButStillOwnOrphans) {
    applyUpTo(2);
    {
        Database db(file);
        // As if the companies table had been made before its migration ran.
        db.executeScript(std::string(migrations()[2].script.substr(0, migrations()[2].script.find(";") + 1)));
        db.executeScript("INSERT INTO companies (id, name) VALUES (1, 'Existing'), (5, 'Other'); "
                         "INSERT INTO customers (name) VALUES ('C')");
    }
    Database db(file);
    migrate(db);
    const auto companies = db.select("SELECT id, name FROM companies ORDER BY id");
    // Companies 1 and 5 stay the only ones: no default company is added, yet the customer without
    // a company still gets company 1.
    ASSERT_EQ(companies.size(), 2u);
    EXPECT_EQ(companies[0]["name"].text(), "Existing");
    EXPECT_EQ(db.select("SELECT company_id FROM customers").at(0)["company_id"].integer(), 1);
}

TEST_F(MigrationsTest, QuotationNumbersAreBackFilledFromTheFirstLinkedProposal) {
    // Proposals exist from version 4; version 5 adds quotation_number.
    applyUpTo(4);
    {
        Database db(file);
        db.executeScript(R"sql(
            INSERT INTO customers (name, company_id) VALUES ('C', 1);
            INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) VALUES
              ('INV-1', '2024-01-01', 1, 1), ('INV-2', '2024-01-02', 1, 1);
            INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id, invoice_id) VALUES
              (1, 'QT-00007', '2024-01-01', 1, 1), (1, 'QT-00009', '2024-01-01', 1, 1);
        )sql");
    }
    Database db(file);
    migrate(db);
    const auto rows = db.select("SELECT quotation_number FROM invoices ORDER BY id");
    EXPECT_EQ(rows.at(0)["quotation_number"].text(), "QT-00007");
    // Invoice 1 takes QT-00007, its first linked proposal by id, over QT-00009; invoice 2 has none
    // and keeps the empty default.
    EXPECT_EQ(rows.at(1)["quotation_number"].text(), "");
}

TEST_F(MigrationsTest, InvoiceNumbersAreUniqueAcrossCompaniesProposalNumbersWithinOne) {
    // Not migrated past version 6: the rules below already hold by then.
    applyUpTo(6);
    Database db(file);
    db.executeScript(R"sql(
        INSERT INTO companies (id, invoice_prefix) VALUES (2, 'B-');
        INSERT INTO customers (name, company_id) VALUES ('C', 1);
        INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) VALUES ('X-1', '2024-01-01', 1, 1);
        INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) VALUES (1, 'QT-1', '2024-01-01', 1);
        INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) VALUES (2, 'QT-1', '2024-01-01', 1);
    )sql");
    // 'X-1' already belongs to company 1, so company 2 cannot reuse it.
    EXPECT_THROW(db.executeScript("INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) "
                                  "VALUES ('X-1', '2024-01-01', 1, 2)"),
                 Error);
    // 'QT-1' was allowed in both companies above but cannot appear twice within company 1.
    EXPECT_THROW(db.executeScript("INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) "
                                  "VALUES (1, 'QT-1', '2024-01-01', 1)"),
                 Error);
}

TEST_F(MigrationsTest, OnlyCompaniesWithoutDocumentsOrASavedDesignStartStatingAmountsInWords) {
    // Stops before version 9, amount_in_words.
    applyUpTo(8);
    {
        Database db(file);
        db.executeScript(R"sql(
            INSERT INTO companies (id, invoice_prefix, invoice_design) VALUES
              (2, 'B-', ''), (3, 'C-', ''), (4, 'D-', '{"paperSize":"A5"}');
            INSERT INTO customers (name, company_id) VALUES ('C', 1);
            INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) VALUES ('X-1', '2024-01-01', 1, 1);
            INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) VALUES (3, 'QT-1', '2024-01-01', 1);
        )sql");
    }
    Database db(file);
    migrate(db);
    std::vector<std::string> designs;
    for (const auto& row : db.select("SELECT invoice_design FROM companies ORDER BY id")) designs.push_back(row["invoice_design"].text());
    // By id: 1 has an invoice and 3 a proposal, so both stay empty; 4 keeps its saved design; only
    // 2, with none of these, gains showAmountInWords.
    EXPECT_EQ(designs, (std::vector<std::string>{"", R"({"showAmountInWords":true})", "", R"({"paperSize":"A5"})"}));
}

TEST_F(MigrationsTest, AFailingMigrationLeavesTheLastFullyAppliedVersion) {
    applyUpTo(2);
    // Real versions 1 and 2, then a version-3 step whose second statement reads a table that does
    // not exist.
    const Migration broken[] = {migrations()[0], migrations()[1], {3, "companies", "CREATE TABLE companies (id INTEGER); SELECT * FROM nowhere;"}};
    Database db(file);
    EXPECT_THROW(migrate(db, broken), Error);
    EXPECT_EQ(db.select("SELECT MAX(version) AS v FROM schema_migrations").at(0)["v"].integer(), 2);
    // The table the failing step created is gone as well, so a step is applied whole or not at
    // all.
    EXPECT_TRUE(db.select("SELECT 1 FROM sqlite_master WHERE name = 'companies'").empty());
}

TEST_F(MigrationsTest, AnUnknownVersionIsRefusedAndTheFileKept) {
    // One past the last known version, recorded as if a newer release had written it.
    const auto future = static_cast<std::int64_t>(migrations().size()) + 1;
    applyUpTo(future - 1);
    { Database(file).execute("INSERT INTO schema_migrations (version, description, success, checksum, execution_time) VALUES ($1, 'future', 1, x'00', 0)", {future}); }
    expectRefused("migration " + std::to_string(future));
}

TEST_F(MigrationsTest, AChangedChecksumIsRefusedAndTheFileKept) {
    applyUpTo(6);
    { Database(file).execute("UPDATE schema_migrations SET checksum = x'0102' WHERE version = 3"); }
    expectRefused("checksum");
}

TEST_F(MigrationsTest, AnUnsuccessfulMigrationIsRefusedAndTheFileKept) {
    applyUpTo(6);
    { Database(file).execute("UPDATE schema_migrations SET success = 0 WHERE version = 4"); }
    expectRefused("did not complete");
}

TEST_F(MigrationsTest, AFileThatIsNotADatabaseIsRefusedAndKept) {
    // 4096 'x' bytes and some text, with no SQLite header, so the engine's own "file is not a
    // database" message is expected and the file must stay as written.
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x') << "not sqlite";
    expectRefused("file is not a database");
}

}  // namespace
}  // namespace tallyvane
