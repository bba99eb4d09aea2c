// Customer and product operations through the bridge: the shapes the
// interface receives and the arguments it may not send.
#include <gtest/gtest.h>

#include "storage/database.h"
#include "support/bridge_client.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using test::json;

// Drives customer and product operations through the bridge client against a database file in a
// temporary folder. The tests check what the bridge sends back for a customer or product that is
// saved, read, listed, searched and deleted. They also check that each malformed argument is
// refused with a message that names it and leaves the database untouched, and that hostile or very
// large texts are stored exactly and searched as plain text. The helper with() builds a changed
// copy of a record; passing removed drops the field.
const json aCustomer = {{"name", "Acme"}, {"nameArabic", "أكمي"}, {"email", "a@acme.iq"}, {"phone", "0770"},
                        {"address", "Street"}, {"addressArabic", "شارع"}, {"taxNumber", "T-1"}, {"notes", ""}};
const json aProduct = {{"name", "Pen"}, {"nameArabic", "قلم"}, {"description", ""}, {"unit", "piece"},
                       {"unitPrice", 12.345}};

// The record is taken by value, so aCustomer and aProduct stay unchanged. A discarded value means
// delete the field, so that case can be told apart from setting it to null.
json with(json record, const std::string& field, const json& value) {
    if (value.is_discarded()) record.erase(field);
    else record[field] = value;
    return record;
}
// A discarded json is never sent by a test; with() uses it only to ask for removal.
const json removed = json(json::value_t::discarded);

class PartiesOperationsTest : public ::testing::Test {
protected:
    // Declared before client, so the folder exists before the client opens the database file in
    // it.
    test::TempDir dir;
    test::BridgeClient client{dir / "invoice.db"};
};

TEST_F(PartiesOperationsTest, ARecordReadBackCanBeSavedAgainUnchanged) {
    const auto id = client.call("createCustomer", {{"companyId", 1}, {"customer", aCustomer}}).get<std::int64_t>();
    json customer = client.call("getCustomer", {{"customerId", id}});
    EXPECT_EQ(customer["name"], "Acme");
    EXPECT_EQ(customer["taxNumber"], "T-1");
    json listed = client.call("listCustomers", {{"companyId", 1}})[0];
    EXPECT_EQ(listed["invoiceCount"], 0);
    // The listed row, with its extra fields such as invoiceCount, goes back unchanged apart from
    // notes, so updateCustomer must accept the shape listCustomers returns; the padding shows the
    // update trims.
    listed["notes"] = "  good payer ";
    client.call("updateCustomer", {{"customerId", id}, {"customer", listed}});
    EXPECT_EQ(client.call("getCustomer", {{"customerId", id}})["notes"], "good payer");
    // An id that does not exist gives JSON null, not an error.
    EXPECT_EQ(client.call("getCustomer", {{"customerId", id + 1}}), nullptr);

    const auto pid = client.call("createProduct", {{"companyId", 1}, {"product", aProduct}});
    json product = client.call("listProducts", {{"companyId", 1}})[0];
    EXPECT_EQ(product["id"], pid);
    EXPECT_EQ(product["unitPrice"], 12.345);
    product["unitPrice"] = 0;
    client.call("updateProduct", {{"productId", pid}, {"product", product}});
    // The expected reply is one page holding the one updated product, which the case-insensitive
    // search "pen" finds by its name "Pen".
    EXPECT_EQ(client.call("queryProducts", {{"companyId", 1}, {"search", "pen"}, {"page", 1}, {"pageSize", 10}}),
              json::parse(R"({"rows":[)" + with(product, "unitPrice", 0.0).dump() +
                          R"(],"total":1,"totalAll":1,"page":1,"pageCount":1})"));
    // The two delete operations answer differently: deleteProduct gives null, deleteCustomer gives
    // true.
    EXPECT_EQ(client.call("deleteProduct", {{"productId", pid}}), nullptr);
    EXPECT_EQ(client.call("deleteCustomer", {{"customerId", id}}), true);
}

TEST_F(PartiesOperationsTest, BadArgumentsAreRefusedByNameAndNothingIsWritten) {
    const auto id = client.call("createCustomer", {{"companyId", 1}, {"customer", aCustomer}});
    const auto pid = client.call("createProduct", {{"companyId", 1}, {"product", aProduct}});
    // Nested fields are named by their path, such as customer.email. A null value counts as
    // missing. Text that looks numeric, such as "1 OR 1=1", "12.5" or "NaN", is refused rather
    // than parsed. page only needs to be a finite number, while pageSize must be an integer of at
    // least 1.
    struct Case {
        const char* op;
        json args;
        std::string error;
    } cases[] = {
        {"createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "email", removed)}},
         "Missing argument 'customer.email' (a text)"},
        {"createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "name", 42)}},
         "Invalid argument 'customer.name': expected a text"},
        {"createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "company_id", 2)}},
         "Unknown argument 'customer.company_id'"},
        {"createCustomer", {{"companyId", "1 OR 1=1"}, {"customer", aCustomer}},
         "Invalid argument 'companyId': expected an integer"},
        {"createCustomer", {{"companyId", 1}, {"customer", "Acme"}}, "Invalid argument 'customer': expected an object"},
        {"createCustomer", {{"companyId", 1}}, "Missing argument 'customer' (an object)"},
        {"updateCustomer", {{"customerId", id}, {"customer", with(aCustomer, "notes", removed)}},
         "Missing argument 'customer.notes' (a text)"},
        {"updateCustomer", {{"customerId", 1.5}, {"customer", aCustomer}},
         "Invalid argument 'customerId': expected an integer"},
        {"deleteCustomer", {{"customerId", json::array({id})}}, "Invalid argument 'customerId': expected an integer"},
        {"createProduct", {{"companyId", 1}, {"product", with(aProduct, "unitPrice", "NaN")}},
         "Invalid argument 'product.unitPrice': expected a finite number"},
        {"createProduct", {{"companyId", 1}, {"product", with(aProduct, "unitPrice", "12.5")}},
         "Invalid argument 'product.unitPrice': expected a finite number"},
        {"createProduct", {{"companyId", 1}, {"product", with(aProduct, "currency", "USD")}},
         "Unknown argument 'product.currency'"},
        {"updateProduct", {{"productId", pid}, {"product", with(aProduct, "unit", nullptr)}},
         "Missing argument 'product.unit' (a text)"},
        {"deleteProduct", {{"productId", true}}, "Invalid argument 'productId': expected an integer"},
        {"listCustomers", {{"companyId", 1}, {"search", "x"}}, "Unknown argument 'search'"},
        {"queryCustomers", {{"companyId", 1}, {"search", "x"}, {"page", "2"}, {"pageSize", 25}},
         "Invalid argument 'page': expected a finite number"},
        {"queryCustomers", {{"companyId", 1}, {"search", "x"}, {"page", 1}, {"pageSize", 0}},
         "Invalid argument 'pageSize': expected an integer of at least 1"},
        {"queryProducts", {{"companyId", 1}, {"search", nullptr}, {"page", 1}, {"pageSize", 25}},
         "Missing argument 'search' (a text)"},
        {"queryProducts", {{"companyId", 1}, {"search", ""}, {"page", 1}, {"pageSize", 25}, {"status", "x"}},
         "Unknown argument 'status'"},
    };
    // The snapshot taken before every refused call must match the one taken after, which shows
    // that no refusal wrote anything.
    const std::string before = client.snapshot();
    for (const auto& c : cases) EXPECT_EQ(client.error(c.op, c.args), c.error) << c.op << " " << c.args.dump();
    // An unknown company is refused by name before the schema's foreign key would.
    EXPECT_EQ(client.error("createCustomer", {{"companyId", 999}, {"customer", aCustomer}}),
              "Invalid argument 'companyId': no company 999");
    EXPECT_EQ(client.error("createProduct", {{"companyId", 999}, {"product", aProduct}}),
              "Invalid argument 'companyId': no company 999");
    EXPECT_EQ(client.snapshot(), before);
}

TEST_F(PartiesOperationsTest, HostileTextsAreStoredVerbatimAndFoundLiterally) {
    const std::string injection = "'); DROP TABLE companies;--";
    // About one million characters of 'n' followed by an end marker, to test a field far larger
    // than usual.
    const std::string huge = std::string(1 << 20, 'n') + "END";
    const auto id = client.call("createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "name", injection)}});
    client.call("createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "notes", huge)}});
    client.call("createCustomer", {{"companyId", 1}, {"customer", with(aCustomer, "email", "100%_off@x.iq")}});
    client.call("createProduct", {{"companyId", 1}, {"product", with(aProduct, "name", huge)}});

    EXPECT_EQ(client.call("getCustomer", {{"customerId", id}})["name"], injection);
    // The injected name must not have run as SQL: the companies table still holds its single row.
    EXPECT_EQ(client.call("listCompanies").size(), 1u);
    auto search = [&](const char* op, const std::string& text) {
        return client.call(op, {{"companyId", 1}, {"search", text}, {"page", 1}, {"pageSize", 25}});
    };
    // The search folds case, so "drop table" finds the stored "DROP TABLE" as ordinary text.
    EXPECT_EQ(search("queryCustomers", "drop table")["rows"][0]["id"], id);
    EXPECT_EQ(search("queryCustomers", "%_")["total"], 1);
    EXPECT_EQ(search("queryCustomers", "%")["total"], 1);
    // A quote-and-comment search matches nothing, so it is not joined into the SQL.
    EXPECT_EQ(search("queryCustomers", "' OR 1=1 --")["total"], 0);
    EXPECT_EQ(search("queryCustomers", "nEND")["total"], 0);  // notes are not searched
    const json products = search("queryProducts", "nnnnEND");
    ASSERT_EQ(products["total"], 1);
    EXPECT_EQ(products["rows"][0]["name"], huge);
    // Searching for the whole huge name still finds its one product.
    EXPECT_EQ(search("queryProducts", huge)["total"], 1);
}

}  // namespace
}  // namespace tallyvane
