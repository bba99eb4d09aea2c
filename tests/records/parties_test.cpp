// Customers and products on a real database file.
#include "records/parties.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "storage/connection.h"
#include "storage/database.h"
#include "support/temp_dir.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// Calls the customer and product functions directly on a Database opened from a file in a
// temporary folder. Helpers insert customers, products, companies, invoices and proposals, and the
// tests then check list order, text trimming, when a delete is refused, and how product lines keep
// their text after a delete. Search paging is checked against a model built from listCustomers and
// matchesSearch and sorted with nocaseBefore. The page numbers asked for are checked for
// truncation and clamping.
class PartiesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Connection connection{dir / "invoice.db"};
    Database& db = connection.database();

    std::int64_t customer(const std::string& name, std::int64_t company = 1, const std::string& nameArabic = "") {
        return createCustomer(db, {name, nameArabic, "", "", "", "", "", ""}, company);
    }
    std::int64_t product(const std::string& name, double price = 1) {
        return createProduct(db, {name, "", "", "", price}, 1);
    }
    // The second company is inserted with raw SQL; only its id is used, to prove that lists and
    // pages stay inside one company.
    std::int64_t secondCompany() { return db.insert("INSERT INTO companies (name, invoice_prefix) VALUES ('B', 'B-')"); }
    std::int64_t invoice(std::int64_t customerId, const std::string& status = "draft") {
        // The function-local static persists across tests, so invoice numbers stay unique
        // throughout the test run.
        static int n = 0;
        return db.insert("INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id, status) "
                         "VALUES ($1, '2026-01-01', $2, 1, $3)",
                         {"INV-" + std::to_string(++n), customerId, status});
    }
    std::int64_t proposal(std::int64_t customerId) {
        static int n = 0;
        return db.insert("INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) "
                         "VALUES (1, $1, '2026-01-01', $2)",
                         {"QT-" + std::to_string(++n), customerId});
    }
    static std::vector<std::string> names(const Json& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r["name"]);
        return out;
    }
};

// ASCII case is ignored, so "Alice" sorts before "bob", and Arabic names, whose UTF-8 bytes are
// above ASCII, come last. The customer of the second company is left out.
TEST_F(PartiesTest, CustomersListByNameIgnoringAsciiCaseWithArabicNamesLast) {
    customer("bob");
    customer("أحمد", 1, "أحمد");
    customer("Alice");
    customer("Zed", secondCompany());
    const Json list = listCustomers(db, 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Alice", "bob", "أحمد"}));
    EXPECT_EQ(list[2]["nameArabic"], "أحمد");
    for (const auto& c : list) EXPECT_EQ(c["invoiceCount"], 0);
    // An unknown company gives an empty array, not an error.
    EXPECT_EQ(listCustomers(db, 999), Json::array());
}

TEST_F(PartiesTest, TextsAreTrimmedAndThePriceIsKeptAsGiven) {
    // The padding includes a no-break space, an ideographic space, a tab and a newline, so
    // trimming must cover Unicode whitespace; fields that hold only spaces become empty.
    const auto c = createCustomer(db, {" A ", "\u00a0ب ", " a@b.c", "1 ", "  ", "\t", "\u3000T1\n", " n "}, 1);
    Json expected = {{"id", c},         {"name", "A"},        {"nameArabic", "ب"},  {"email", "a@b.c"},
                     {"phone", "1"},    {"address", ""},      {"addressArabic", ""}, {"taxNumber", "T1"},
                     {"notes", "n"}};
    Json got = *getCustomer(db, c);
    EXPECT_FALSE(got["createdAt"].get<std::string>().empty());
    // createdAt is set by the database, so only its presence is checked before it is removed from
    // the comparison.
    got.erase("createdAt");
    EXPECT_EQ(got, expected);
    updateCustomer(db, c, {" B ", "", "", "", " street ", "", "", ""});
    EXPECT_EQ((*getCustomer(db, c))["name"], "B");
    EXPECT_EQ((*getCustomer(db, c))["address"], "street");

    const auto p = createProduct(db, {" Pen ", " قلم ", " blue ", " piece ", 12.345}, 1);
    updateProduct(db, p, {" Pen ", " قلم ", " blue ", " box ", 12.345});
    const Json row = listProducts(db, 1).front();
    EXPECT_EQ(row["name"], "Pen");
    EXPECT_EQ(row["nameArabic"], "قلم");
    EXPECT_EQ(row["unit"], "box");
    // 12.345 comes back exactly as given; saving does not round it to money.
    EXPECT_EQ(row["unitPrice"].get<double>(), 12.345);
    EXPECT_EQ(getCustomer(db, 12345), std::nullopt);
}

TEST_F(PartiesTest, ACustomerNamedOnAnyDocumentIsNotDeleted) {
    const auto cancelledOnly = customer("Cancelled");
    invoice(cancelledOnly, "cancelled");
    const auto proposalOnly = customer("Proposal");
    proposal(proposalOnly);
    const auto paid = customer("Paid");
    invoice(paid, "paid");
    invoice(paid, "draft");
    const auto free = customer("Free");

    // Any document blocks a delete, even a cancelled invoice or only a proposal; the refusal is
    // returned as false and the customer is kept.
    EXPECT_FALSE(deleteCustomer(db, cancelledOnly));
    EXPECT_FALSE(deleteCustomer(db, proposalOnly));
    EXPECT_FALSE(deleteCustomer(db, paid));
    EXPECT_TRUE(deleteCustomer(db, free));
    EXPECT_EQ(names(listCustomers(db, 1)), (std::vector<std::string>{"Cancelled", "Paid", "Proposal"}));
    const Json list = listCustomers(db, 1);
    // Paid is counted with both its invoices, paid and draft, so invoiceCount includes every
    // status.
    EXPECT_EQ(list[1]["invoiceCount"], 2);
    EXPECT_EQ(list[2]["invoiceCount"], 0);  // proposals are not invoices
}

TEST_F(PartiesTest, DeletingAProductKeepsTheDocumentLinesWithoutTheLink) {
    const auto pen = product("Pen", 2.5);
    const auto keep = product("Keep");
    const auto c = customer("C");
    const auto inv = invoice(c);
    const auto qt = proposal(c);
    // Each entry ends in the first column name, so the statement below completes the column list
    // of that table.
    for (const char* table : {"invoice_items (invoice_id", "proposal_items (proposal_id"}) {
        const auto owner = std::string(table).starts_with("invoice") ? inv : qt;
        db.execute(std::string("INSERT INTO ") + table +
                       ", product_id, position, description, quantity, unit_price, total) "
                       "VALUES ($1, $2, 0, 'Blue pen', 3, 2.5, 7.5), ($1, $3, 1, 'Other', 1, 1, 1)",
                   {owner, pen, keep});
    }
    deleteProduct(db, pen);
    for (const char* table : {"invoice_items", "proposal_items"}) {
        const auto rows = db.select(std::string("SELECT product_id, description, quantity, unit_price, total FROM ") +
                                    table + " ORDER BY position");
        ASSERT_EQ(rows.size(), 2u) << table;
        // The deleted product's line keeps its description, quantity and total, and only the link
        // is cleared; the other product's line is untouched.
        EXPECT_TRUE(rows[0]["product_id"].isNull());
        EXPECT_EQ(rows[0]["description"].text(), "Blue pen");
        EXPECT_EQ(rows[0]["total"].real(), 7.5);
        EXPECT_EQ(rows[1]["product_id"].toInt(), keep);
    }
    EXPECT_EQ(names(listProducts(db, 1)), std::vector<std::string>{"Keep"});
}

// SQLite's NOCASE order: ASCII letters folded, everything else by byte.
bool nocaseBefore(const Json& a, const Json& b) {
    auto fold = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    // fold takes its string by value, so the rows are left unchanged.
    const auto fa = fold(a["name"]), fb = fold(b["name"]);
    return fa != fb ? fa < fb : a["id"].get<std::int64_t>() < b["id"].get<std::int64_t>();
}

TEST_F(PartiesTest, PagesOfASearchHoldExactlyTheMatchingRowsInListOrder) {
    const char* first[] = {"alice", "Alice", "ALICE", "Bob", "bob", "Émile", "émile", "أحمد", "Zoë", "100%", "a_b"};
    Transaction fill(db);
    // 130 customers cycle through 11 names. One in three gets " Trading" and one in four gets an
    // Arabic name. Address and notes hold "Alice" and "bob", which a search must not match, since
    // matchesSearch receives only name, Arabic name, email, phone and tax number.
    for (int i = 0; i < 130; ++i) {
        const std::string name = std::string(first[i % std::size(first)]) + (i % 3 ? "" : " Trading");
        createCustomer(db,
                       {name, i % 4 ? "" : "شركة " + std::to_string(i), "mail" + std::to_string(i) + "@x.iq",
                        "+964 770 " + std::to_string(1000 + i), "Addr Alice", "", "TX-" + std::to_string(i * 7), "bob"},
                       1);
    }
    customer("alice elsewhere", secondCompany());
    // The customer in the other company is committed with the rest, so totalAll must stay at 130,
    // the count for company 1 only.
    fill.commit();

    for (const char* search : {"", "  ALICE ", "trading", "émile", "ÉMILE", "شركة 1", "@X.IQ", "770 1012", "tx-14",
                               "%", "_", "zoë", "addr", "nobody"}) {
        std::vector<Json> expected;
        for (const auto& c : listCustomers(db, 1))
            if (matchesSearch(search, {c["name"].get<std::string>(), c["nameArabic"].get<std::string>(),
                                       c["email"].get<std::string>(), c["phone"].get<std::string>(),
                                       c["taxNumber"].get<std::string>()}))
                expected.push_back(c);
        std::sort(expected.begin(), expected.end(), nocaseBefore);
        for (const std::int64_t size : {10, 25, 1000}) {
            const Json first = queryCustomers(db, {1, search, 1, size});
            const auto total = static_cast<std::int64_t>(expected.size());
            EXPECT_EQ(first["total"], total) << search;
            EXPECT_EQ(first["totalAll"], 130);
            // A partial page counts as a whole one, and an empty result still has one page: 130
            // rows by 25 give 6, and 0 rows give 1.
            EXPECT_EQ(first["pageCount"], std::max<std::int64_t>(1, (total + size - 1) / size));
            std::vector<Json> seen;
            for (std::int64_t page = 1; page <= first["pageCount"].get<std::int64_t>(); ++page) {
                const Json result = queryCustomers(db, {1, search, static_cast<double>(page), size});
                EXPECT_EQ(result["page"], page);
                for (const auto& row : result["rows"]) seen.push_back(row);
            }
            // Joined in order, the pages must equal the model exactly, so no row may be missing,
            // repeated or out of place across pages.
            EXPECT_EQ(Json(seen), Json(expected)) << "search '" << search << "' by " << size;
        }
    }
}

TEST_F(PartiesTest, TheRequestedPageIsTruncatedAndClampedToTheExistingPages) {
    Transaction fill(db);
    for (int i = 0; i < 60; ++i) customer("c" + std::to_string(100 + i));
    fill.commit();
    struct Case {
        double requested;
        std::int64_t page;
    } cases[] = {{1, 1}, {2.7, 2}, {3, 3}, {99, 3}, {1e300, 3}, {0, 1}, {-4, 1}, {0.5, 1}};
    for (const auto& c : cases) {
        const Json r = queryCustomers(db, {1, "", c.requested, 25});
        EXPECT_EQ(r["page"], c.page) << c.requested;
        EXPECT_EQ(r["pageCount"], 3);
        EXPECT_EQ(r["rows"].size(), c.page == 3 ? 10u : 25u);
        // The names all have the same length, so text order follows the number: page 3 starts at
        // c150.
        EXPECT_EQ(r["rows"][0]["name"], "c" + std::to_string(100 + (c.page - 1) * 25));
    }
    // With a search the pages are those of the matches: c110 ... c119.
    struct SearchCase {
        double requested;
        std::int64_t page;
        std::int64_t size;
        std::vector<std::string> names;
    } searched[] = {
        {99, 3, 4, {"c118", "c119"}},
        {2.7, 2, 4, {"c114", "c115", "c116", "c117"}},
        {-1, 1, 4, {"c110", "c111", "c112", "c113"}},
        {2, 1, 25, {"c110", "c111", "c112", "c113", "c114", "c115", "c116", "c117", "c118", "c119"}},
    };
    for (const auto& c : searched) {
        // The search is trimmed and case is folded, so " C11 " matches c110 to c119. With 4 rows a
        // page that makes 3 pages, the last one holding 2 rows.
        const Json r = queryCustomers(db, {1, " C11 ", c.requested, c.size});
        EXPECT_EQ(r["page"], c.page) << c.requested;
        EXPECT_EQ(r["total"], 10);
        EXPECT_EQ(r["totalAll"], 60);
        EXPECT_EQ(names(r["rows"]), c.names) << c.requested;
    }
    // With no match the page is still 1 of 1, whatever page was asked for.
    EXPECT_EQ(queryCustomers(db, {1, "nobody", 3, 25}),
              Json::parse(R"({"rows":[],"total":0,"totalAll":60,"page":1,"pageCount":1})"));
    EXPECT_EQ(queryCustomers(db, {secondCompany(), "", 5, 25}),
              Json::parse(R"({"rows":[],"total":0,"totalAll":0,"page":1,"pageCount":1})"));
}

TEST_F(PartiesTest, ProductsAreSearchedByNameArabicNameAndDescriptionOnly) {
    createProduct(db, {"Pen", "قلم", "Blue ink, 0.5 mm", "piece", 1}, 1);
    createProduct(db, {"Hosting", "", "Monthly server", "month", 20}, 1);
    createProduct(db, {"Consulting", "استشارة", "", "hour", 50}, 1);
    struct Case {
        const char* search;
        std::vector<std::string> names;
    } cases[] = {
        {"INK", {"Pen"}}, {"قلم", {"Pen"}}, {"server", {"Hosting"}}, {"استش", {"Consulting"}},
        {"hour", {}},     {"", {"Consulting", "Hosting", "Pen"}},    {"0.5", {"Pen"}},
    };
    for (const auto& c : cases) {
        const Json r = queryProducts(db, {1, c.search, 1, 25});
        EXPECT_EQ(names(r["rows"]), c.names) << c.search;
        EXPECT_EQ(r["totalAll"], 3);
    }
    // With no search the rows come in name order, so Consulting is first, and its price of 50
    // comes back as a number.
    EXPECT_EQ(queryProducts(db, {1, "", 1, 25})["rows"][0]["unitPrice"].get<double>(), 50.0);
}

}  // namespace
}  // namespace tallyvane
