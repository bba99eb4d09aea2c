// A document names only its own company's records, an update of a missing
// record says so, and numbers that would break later dates or figures are
// refused with the range they must lie in. Through the bridge, as the
// interface calls them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/bridge.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

// Drives the records through the JSON bridge, as the interface does. A second Database handle on
// the same file inserts the fixture rows that no request creates.
class ReferencesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Bridge bridge{"browser", dir / "invoice.db"};
    std::unique_ptr<Database> db;

    // Company 1 with customer 1 and product 1; company 2 with customer 2 and product 2.
    ReferencesTest() {
        // This first request comes before the direct handle opens and the rows below are inserted.
        send("loadSettings", json::object());
        db = std::make_unique<Database>(dir / "invoice.db");
        db->executeScript(
            "INSERT INTO companies (id, invoice_prefix) VALUES (2, 'B-');"
            "INSERT INTO customers (id, company_id, name) VALUES (1, 1, 'C1'), (2, 2, 'C2');"
            "INSERT INTO products (id, company_id, name) VALUES (1, 1, 'P1'), (2, 2, 'P2')");
    }

    // Wraps op and args in one request text and parses the reply text.
    json send(const std::string& op, const json& args) {
        return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
    }
    // Gives the reply's error message, or "ok" when the reply has none.
    std::string error(const std::string& op, const json& args) { return send(op, args).value("error", "ok"); }

    // One line of 1 × 5, so a saved draft totals 5.
    static json draft(int customer, int product) {
        return {{"invoiceDate", "2025-01-01"}, {"customerId", customer}, {"currency", "USD"}, {"language", "en"},
                {"items", json::array({{{"productId", product}, {"description", "x"}, {"quantity", 1}, {"unitPrice", 5}}})}};
    }
};

// The four refusals cover customer and product from company 2 on both document kinds, at create
// and at update. The messages name the exact field, including the item index.
TEST_F(ReferencesTest, ADocumentNamesOnlyItsOwnCompanysCustomersAndProducts) {
    const std::string otherCustomer = "Invalid argument 'draft.customerId': customer 2 belongs to another company";
    const std::string otherProduct = "Invalid argument 'draft.items[0].productId': product 2 belongs to another company";
    EXPECT_EQ(error("createInvoice", {{"companyId", 1}, {"draft", draft(2, 1)}}), otherCustomer);
    EXPECT_EQ(error("createInvoice", {{"companyId", 1}, {"draft", draft(1, 2)}}), otherProduct);
    EXPECT_EQ(error("createProposal", {{"companyId", 1}, {"draft", draft(2, 1)}}), otherCustomer);
    EXPECT_EQ(error("createProposal", {{"companyId", 1}, {"draft", draft(1, 2)}}), otherProduct);

    const json invoice = send("createInvoice", {{"companyId", 1}, {"draft", draft(1, 1)}});
    const json proposal = send("createProposal", {{"companyId", 1}, {"draft", draft(1, 1)}});
    ASSERT_TRUE(invoice["ok"]) << invoice.dump();
    ASSERT_TRUE(proposal["ok"]) << proposal.dump();
    EXPECT_EQ(error("updateInvoice", {{"invoiceId", invoice["result"]}, {"draft", draft(2, 1)}}), otherCustomer);
    EXPECT_EQ(error("updateInvoice", {{"invoiceId", invoice["result"]}, {"draft", draft(1, 2)}}), otherProduct);
    EXPECT_EQ(error("updateProposal", {{"proposalId", proposal["result"]}, {"draft", draft(2, 1)}}), otherCustomer);
    EXPECT_EQ(error("updateProposal", {{"proposalId", proposal["result"]}, {"draft", draft(1, 2)}}), otherProduct);
    // The refused updates left the invoice on customer 1.
    EXPECT_EQ(db->select("SELECT customer_id FROM invoices").front().at(0).toInt(), 1);
}

// Company 3 holds only a proposal and no invoice; deleting it answers ok with result false rather
// than an error.
TEST_F(ReferencesTest, ACompanyHoldingOnlyProposalsIsKeptRatherThanFailing) {
    db->executeScript(
        "INSERT INTO companies (id, invoice_prefix) VALUES (3, 'C-');"
        "INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) VALUES (3, 'Q1', '2025-01-01', 1)");
    const json answer = send("deleteCompany", {{"companyId", 3}});
    EXPECT_EQ(answer, (json{{"ok", true}, {"result", false}}));
}

// Every customer field is supplied, so the only failure left is the missing id 99.
TEST_F(ReferencesTest, UpdatingAMissingCustomerOrProductSaysSo) {
    json customer = json::object();
    for (const char* field : {"name", "nameArabic", "email", "phone", "address", "addressArabic", "taxNumber", "notes"})
        customer[field] = "x";
    EXPECT_EQ(error("updateCustomer", {{"customerId", 99}, {"customer", customer}}), "Customer not found");
    const json product{{"name", "x"}, {"nameArabic", ""}, {"description", ""}, {"unit", ""}, {"unitPrice", 1}};
    EXPECT_EQ(error("updateProduct", {{"productId", 99}, {"product", product}}), "Product not found");
}

// The status sent with create is not taken as given: with no payments the invoice is sent, paid 0,
// balance 5.
TEST_F(ReferencesTest, ACreatedInvoiceTakesTheStatusItsPaymentsGiveIt) {
    for (const char* status : {"paid", "partial"}) {
        const json id = send("createInvoice", {{"companyId", 1}, {"draft", draft(1, 1)}, {"status", status}})["result"];
        const json invoice = send("getInvoice", {{"invoiceId", id}})["result"];
        EXPECT_EQ(invoice["status"], "sent") << status;
        EXPECT_EQ(invoice["paid"], 0);
        EXPECT_EQ(invoice["balance"], 5);
    }
}

// Each case sets one field outside its range and expects a message that states the range.
TEST_F(ReferencesTest, CompanyNumbersAndPicturesOutsideTheirRangeAreRefused) {
    const std::vector<std::pair<json, std::string>> cases{
        {{{"defaultDueDays", 2932896}}, "Invalid argument 'fields.defaultDueDays': expected a whole number from 0 to 36500"},
        {{{"defaultDueDays", -1}}, "Invalid argument 'fields.defaultDueDays': expected a whole number from 0 to 36500"},
        {{{"defaultValidityDays", 40000}},
         "Invalid argument 'fields.defaultValidityDays': expected a whole number from 0 to 36500"},
        {{{"invoiceNumberLength", 13}}, "Invalid argument 'fields.invoiceNumberLength': expected a whole number from 1 to 12"},
        {{{"nextInvoiceNumber", 0}},
         "Invalid argument 'fields.nextInvoiceNumber': expected a whole number from 1 to 9007199254740992"},
        {{{"defaultTaxRate", 100.5}}, "Invalid argument 'fields.defaultTaxRate': expected a number from 0 to 100"},
        {{{"logo", "http://example.com/logo.png"}},
         "Invalid argument 'fields.logo': expected a picture as a data:image/ address, or empty"},
        {{{"invoiceDesign", {{"signatureImage", "https://example.com/s.png"}}}},
         "Invalid argument 'fields.invoiceDesign.signatureImage': expected a picture as a data:image/ address, or empty"},
    };
    // The dumped fields name the case that failed.
    for (const auto& [fields, expected] : cases)
        EXPECT_EQ(error("updateCompany", {{"companyId", 1}, {"fields", fields}}), expected) << fields.dump();
    // 36500 is the accepted upper bound and an empty logo is allowed; reading the profile back
    // shows the bound was saved.
    EXPECT_EQ(error("updateCompany", {{"companyId", 1}, {"fields", {{"defaultDueDays", 36500}, {"logo", ""}}}}), "ok");
    const json profile = send("getCompanyProfile", {{"companyId", 1}})["result"];
    EXPECT_EQ(profile["defaultDueDays"], 36500);
}

}  // namespace
}  // namespace tallyvane
