#pragma once
// A migrated database in a temporary folder with the few rows the document
// records need, inserted directly so these tests depend on nothing but the
// schema.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "records/documents.h"
#include "storage/database.h"
#include "storage/migrations.h"
#include "support/temp_dir.h"

namespace tallyvane::test {

class RecordsTest : public ::testing::Test {
protected:
    TempDir dir;
    Database db{dir / "invoice.db"};

    RecordsTest() {
        db.executeScript("PRAGMA synchronous = OFF");  // these tests need no durability
        migrate(db);
    }

    std::int64_t addCompany(const std::string& invoicePrefix, const std::string& proposalPrefix = "QT-") {
        return db.insert("INSERT INTO companies (invoice_prefix, proposal_prefix) VALUES ($1, $2)",
                         {invoicePrefix, proposalPrefix});
    }
    std::int64_t addCustomer(const std::string& name, const std::string& nameArabic = "", std::int64_t company = 1) {
        return db.insert("INSERT INTO customers (name, name_ar, company_id) VALUES ($1, $2, $3)",
                         {name, nameArabic, company});
    }
    std::int64_t scalar(const std::string& sql, const Params& params = {}) {
        return db.select(sql, params).front().at(0).toInt();
    }
    std::int64_t count(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table); }
    std::int64_t nextInvoiceNumber(std::int64_t company = 1) {
        return scalar("SELECT next_invoice_number FROM companies WHERE id = $1", {company});
    }
    std::int64_t nextProposalNumber(std::int64_t company = 1) {
        return scalar("SELECT next_proposal_number FROM companies WHERE id = $1", {company});
    }
    // Makes the n-th (1-based) line of any one document fail to insert, as a
    // disk or constraint failure part-way through a save would.
    void failOnItem(const std::string& table, const std::string& owner, int n) {
        db.executeScript("CREATE TEMP TRIGGER injected_failure BEFORE INSERT ON " + table + " WHEN (SELECT COUNT(*) FROM " +
                         table + " WHERE " + owner + " = NEW." + owner + ") >= " + std::to_string(n - 1) +
                         " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    void failOn(const std::string& event, const std::string& table) {
        db.executeScript("CREATE TEMP TRIGGER injected_failure BEFORE " + event + " ON " + table +
                         " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    void stopFailing() { db.executeScript("DROP TRIGGER IF EXISTS injected_failure"); }
    // Every row of the document tables and the companies, as text: equal
    // before and after an operation means it wrote nothing.
    std::string snapshot() {
        std::string all;
        for (const char* table : {"companies", "invoices", "invoice_items", "payments", "proposals", "proposal_items"})
            for (const auto& row : db.select(std::string("SELECT * FROM ") + table + " ORDER BY id")) {
                for (std::size_t i = 0; i < row.size(); ++i) all += row.at(i).toText() + "|";
                all += "\n";
            }
        return all;
    }
};

inline DraftItem line(double quantity, double unitPrice, const std::string& description = "Item") {
    return {std::nullopt, description, "", quantity, unitPrice};
}

inline InvoiceDraft draftFor(std::int64_t customerId, const std::string& currency = "USD",
                             std::vector<DraftItem> items = {line(1, 100)}) {
    InvoiceDraft d;
    d.invoiceDate = "2025-03-01";
    d.customerId = customerId;
    d.currency = currency;
    d.language = "en";
    d.items = std::move(items);
    return d;
}

inline void expectError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected the error " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

}  // namespace tallyvane::test
