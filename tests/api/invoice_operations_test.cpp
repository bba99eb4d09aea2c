// The document operations as the interface calls them: JSON in, JSON out,
// and bad arguments refused with a clear message before anything is written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/bridge.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using json = nlohmann::ordered_json;

// Each test starts with a migrated database and one customer, Acme, attached to company 1, which
// every request here uses. The customer's id is kept in customer. Requests go through Bridge as
// JSON texts, and ordered_json keeps their members in the written order.
class InvoiceOperationsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Bridge bridge{"browser", dir / "invoice.db"};
    std::int64_t customer = 0;

    InvoiceOperationsTest() {
        reply("listCompanies", json::object());  // creates and migrates
        // The customer is inserted through a second connection to the same file. The value insert
        // returns is used as the customer's id in the drafts.
        customer = Database(dir / "invoice.db")
                       .insert("INSERT INTO customers (name, company_id) VALUES ('Acme', 1)");
    }
    // reply returns the whole reply, for checking refusals; call expects success and unwraps the
    // result.
    json reply(const std::string& op, const json& args) {
        return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
    }
    json call(const std::string& op, const json& args) {
        const json r = reply(op, args);
        // A failed call is recorded with the operation and the whole reply, and the test goes on.
        EXPECT_EQ(r["ok"], true) << op << ": " << r.dump();
        return r["result"];
    }
    // The two lines give 2 × 150 + 1 × 49.99 = 349.99. The second line omits productId and
    // descriptionArabic, so both are optional in a line.
    json draft() {
        return {{"invoiceDate", "2025-03-01"}, {"dueDate", "2025-03-31"}, {"customerId", customer},
                {"currency", "USD"},           {"language", "en"},        {"discount", 20},
                {"taxRate", 15},               {"notes", ""},             {"notesArabic", ""},
                {"quotationNumber", ""},
                {"items", json::array({{{"key", "a"}, {"productId", nullptr}, {"description", "Work"},
                                        {"descriptionArabic", ""}, {"quantity", 2}, {"unitPrice", 150}},
                                       {{"key", "b"}, {"description", "Parts"}, {"quantity", 1}, {"unitPrice", 49.99}}})}};
    }
    // Builds one text from what the operations could change: counts of invoices, lines, payments
    // and proposals, company 1's next invoice number and the invoice statuses. Comparing two calls
    // shows whether anything was written in between.
    std::string state() {
        Database db(dir / "invoice.db");
        std::string all;
        // Each query yields one row, and its first column is read as text.
        for (const char* sql : {"SELECT COUNT(*) FROM invoices", "SELECT COUNT(*) FROM invoice_items",
                                "SELECT COUNT(*) FROM payments", "SELECT COUNT(*) FROM proposals",
                                "SELECT next_invoice_number FROM companies WHERE id = 1",
                                "SELECT group_concat(status) FROM invoices"})
            all += db.select(sql).front().at(0).toText() + ";";
        return all;
    }
};

TEST_F(InvoiceOperationsTest, AnInvoiceTravelsThroughTheBridgeAsTheInterfaceReadsIt) {
    const json id = call("createInvoice", {{"draft", draft()}, {"companyId", 1}});
    const json invoice = call("getInvoice", {{"invoiceId", id}});
    EXPECT_EQ(invoice["invoiceNumber"], "INV-00001");
    // 349.99 less the discount of 20 is 329.99. The 15% tax on that is 49.4985, about 49.50,
    // giving 379.49.
    EXPECT_EQ(invoice["total"], 379.49);
    EXPECT_EQ(invoice["items"].size(), 2u);
    EXPECT_EQ(invoice["customer"]["name"], "Acme");
    EXPECT_EQ(call("proposeInvoiceNumber", {{"companyId", 1}}), (json{{"number", "INV-00002"}, {"sequence", 2}}));
    call("setInvoiceStatus", {{"invoiceId", id}, {"status", "sent"}});
    // Paying 100 of 379.49 moves the stored status from sent to partial, as the query below shows.
    call("addPayment", {{"invoiceId", id}, {"amount", 100}, {"paymentDate", "2025-03-02"}, {"method", "card"},
                        {"reference", ""}, {"notes", ""}});
    // On 2025-04-01 the due date 2025-03-31 has passed, so the partly paid invoice is listed as
    // overdue while its stored status stays partial. The search "acme" matches "Acme" regardless
    // of letter case.
    const json page = call("queryInvoices", {{"companyId", 1}, {"search", "acme"}, {"status", "overdue"},
                                             {"page", 1}, {"pageSize", 25}, {"today", "2025-04-01"}});
    EXPECT_EQ(page["total"], 1);
    EXPECT_EQ(page["rows"][0]["effective"], "overdue");
    EXPECT_EQ(page["rows"][0]["status"], "partial");
    const json dashboard = call("dashboardFigures", {{"companyId", 1}, {"today", "2025-04-01"}});
    EXPECT_EQ(dashboard["overdue"], 1);
    // Years run from the year of today back to the invoice's 2025, newest first.
    EXPECT_EQ(call("reportYears", {{"companyId", 1}, {"today", "2026-01-01"}}), json::array({2026, 2025}));
    const json figures =
        call("computeReportFigures", {{"companyId", 1}, {"year", 2025}, {"currency", "USD"}, {"today", "2025-04-01"}});
    // Only the 100 actually paid counts as collected.
    EXPECT_EQ(figures["totals"]["collected"], 100.0);
    const json number = call("generateProposalNumber", {{"companyId", 1}});
    // Proposals are numbered on their own sequence, which starts at QT-00001 even though an
    // invoice already exists.
    EXPECT_EQ(number, (json{{"proposalNumber", "QT-00001"}, {"sequence", 1}}));
    const json proposal = call("createProposal", {{"draft", draft()}, {"companyId", 1}});
    // The converted invoice falls due on 2025-05-31, 30 days after today's 2025-05-01. That is the
    // same gap as between the draft's own dates.
    const json converted = call("convertProposalToInvoice", {{"proposalId", proposal}, {"today", "2025-05-01"}});
    EXPECT_EQ(call("getInvoice", {{"invoiceId", converted}})["dueDate"], "2025-05-31");
    // The converted proposal is now counted under the status converted.
    EXPECT_EQ(call("queryProposals", {{"companyId", 1}, {"search", ""}, {"status", "converted"}})["total"], 1);
}

TEST_F(InvoiceOperationsTest, BadInputIsRefusedWithAClearMessageAndNothingWritten) {
    // This invoice gives the update, status and payment cases a target.
    const json id = call("createInvoice", {{"draft", draft()}, {"companyId", 1}});
    // Returns the standard draft with one member replaced, or added when the key is new, as with
    // "note".
    auto with = [&](const char* key, json value) {
        json d = draft();
        d[key] = std::move(value);
        return d;
    };
    json stringQuantity = draft();
    stringQuantity["items"][1]["quantity"] = "3";
    json missingItems = draft();
    missingItems.erase("items");
    json unknownProduct = draft();
    unknownProduct["items"][1]["productId"] = 999;
    json misspeltLine = draft();
    misspeltLine["items"][0]["unitprice"] = 5;
    // The cases cover texts where numbers belong, unknown enumeration values, non-integers,
    // missing members, and references to absent customers, products or companies. They also cover
    // impossible dates, such as 2025-02-29 in a year that is not a leap year and 2025-04-31, and
    // misspelt members at every level. Each error names the argument by its dotted path, with list
    // indexes where needed.
    struct Case {
        std::string op;
        json args;
        std::string error;
    } cases[] = {
        {"createInvoice", {{"draft", with("customerId", nullptr)}, {"companyId", 1}}, "Customer is required"},
        {"createInvoice", {{"draft", with("language", "fr")}, {"companyId", 1}},
         "Invalid argument 'draft.language': expected en, ar or bilingual"},
        {"createInvoice", {{"draft", stringQuantity}, {"companyId", 1}},
         "Invalid argument 'draft.items[1].quantity': expected a finite number"},
        {"createInvoice", {{"draft", with("discount", "10")}, {"companyId", 1}},
         "Invalid argument 'draft.discount': expected a finite number"},
        {"createInvoice", {{"draft", with("customerId", "1")}, {"companyId", 1}},
         "Invalid argument 'draft.customerId': expected an integer"},
        {"createInvoice", {{"draft", missingItems}, {"companyId", 1}}, "Missing argument 'draft.items' (a list)"},
        {"createInvoice", {{"draft", draft()}, {"companyId", 1}, {"status", "overdue"}},
         "Invalid argument 'status': expected draft, sent, partial, paid or cancelled"},
        {"createInvoice", {{"draft", draft()}, {"companyId", "1"}}, "Invalid argument 'companyId': expected an integer"},
        {"updateInvoice", {{"invoiceId", id}, {"draft", with("language", "AR")}},
         "Invalid argument 'draft.language': expected en, ar or bilingual"},
        {"updateInvoice", {{"invoiceId", id}, {"draft", with("customerId", nullptr)}}, "Customer is required"},
        {"setInvoiceStatus", {{"invoiceId", id}, {"status", "overdue"}},
         "Invalid argument 'status': expected draft, sent, partial, paid or cancelled"},
        {"addPayment", {{"invoiceId", id}, {"amount", "10"}, {"paymentDate", "2025-03-02"}},
         "Invalid argument 'amount': expected a finite number"},
        {"addPayment", {{"invoiceId", id}, {"amount", 0}, {"paymentDate", "2025-03-02"}},
         "Invalid argument 'amount': expected a number greater than 0"},
        {"createProposal", {{"draft", with("language", "de")}, {"companyId", 1}},
         "Invalid argument 'draft.language': expected en, ar or bilingual"},
        {"setProposalStatus", {{"proposalId", 1}, {"status", "expired"}},
         "Invalid argument 'status': expected draft, sent, accepted, rejected or converted"},
        {"queryInvoices", {{"companyId", 1}, {"status", "late"}},
         "Invalid argument 'status': expected draft, sent, partial, paid, overdue or cancelled"},
        {"queryInvoices", {{"companyId", 1}, {"page", "2"}}, "Invalid argument 'page': expected a finite number"},
        {"computeReportFigures", {{"companyId", 1}, {"year", "2025"}, {"currency", "USD"}},
         "Invalid argument 'year': expected an integer"},
        {"dashboardFigures", {{"companyId", 1}, {"today", "15/06/2025"}},
         "Invalid argument 'today': expected a date YYYY-MM-DD"},
        {"customerStatement", {{"customerId", 1}, {"from", "2025-13-01"}},
         "Invalid argument 'from': expected a date YYYY-MM-DD"},
        {"customerStatement", {{"customerId", 1}, {"currency", 840}}, "Invalid argument 'currency': expected a text"},
        {"createInvoice", {{"draft", with("customerId", 999)}, {"companyId", 1}},
         "Invalid argument 'draft.customerId': no customer 999"},
        {"updateInvoice", {{"invoiceId", id}, {"draft", with("customerId", 999)}},
         "Invalid argument 'draft.customerId': no customer 999"},
        {"createProposal", {{"draft", with("customerId", 999)}, {"companyId", 1}},
         "Invalid argument 'draft.customerId': no customer 999"},
        {"createInvoice", {{"draft", unknownProduct}, {"companyId", 1}},
         "Invalid argument 'draft.items[1].productId': no product 999"},
        {"createInvoice", {{"draft", draft()}, {"companyId", 999}}, "Company not found"},
        {"createInvoice", {{"draft", with("invoiceDate", "2025-02-29")}, {"companyId", 1}},
         "Invalid argument 'draft.invoiceDate': expected a date YYYY-MM-DD"},
        {"createInvoice", {{"draft", with("dueDate", "next week")}, {"companyId", 1}},
         "Invalid argument 'draft.dueDate': expected a date YYYY-MM-DD or empty"},
        {"addPayment", {{"invoiceId", id}, {"amount", 10}, {"paymentDate", "'; DROP TABLE invoices; --"}},
         "Invalid argument 'paymentDate': expected a date YYYY-MM-DD"},
        {"addPayment", {{"invoiceId", id}, {"amount", 10}, {"paymentDate", "2025-04-31"}},
         "Invalid argument 'paymentDate': expected a date YYYY-MM-DD"},
        {"addPayment", {{"invoiceId", id}, {"amount", 10}, {"paymentDate", "2025-03-02"}, {"refrence", "R-1"}},
         "Unknown argument 'refrence'"},
        {"getInvoice", {{"invoiceID", id}}, "Missing argument 'invoiceId' (an integer)"},
        {"listInvoices", {{"companyId", 1}, {"compnyId", 1}}, "Unknown argument 'compnyId'"},
        {"createInvoice", {{"draft", with("note", "x")}, {"companyId", 1}}, "Unknown argument 'draft.note'"},
        {"updateInvoice", {{"invoiceId", id}, {"draft", misspeltLine}}, "Unknown argument 'draft.items[0].unitprice'"},
    };
    // Recorded after the setup invoice and before any refused request. Every case must leave the
    // counts, the next invoice number and the statuses as they were.
    const std::string before = state();
    for (const auto& c : cases) {
        const json r = reply(c.op, c.args);
        EXPECT_EQ(r["ok"], false) << c.op << " " << c.args.dump();
        EXPECT_EQ(r["error"], c.error) << c.op << " " << c.args.dump();
    }
    EXPECT_EQ(state(), before);
}

TEST_F(InvoiceOperationsTest, UnknownCurrenciesAndNegativeDiscountsOrRatesAreNotErrors) {
    // An unlisted currency is stored as given, and negative discount and tax rates are accepted.
    // The stored rate stays -10, but the discount and tax amounts come out 0, so the total is the
    // bare line sum, 349.99.
    json d = draft();
    d["currency"] = "XYZ";
    d["discount"] = -5;
    d["taxRate"] = -10;
    const json invoice = call("getInvoice", {{"invoiceId", call("createInvoice", {{"draft", d}, {"companyId", 1}})}});
    EXPECT_EQ(invoice["currency"], "XYZ");
    EXPECT_EQ(invoice["discount"], 0.0);
    EXPECT_EQ(invoice["tax"], 0.0);
    EXPECT_EQ(invoice["taxRate"], -10.0);
    EXPECT_EQ(invoice["total"], 349.99);
}

}  // namespace
}  // namespace tallyvane
