/*
 * Stores, lists and deletes a company's customers and products. Writes trim every text field first
 * and read rows back through customerJson and productJson. Both paged screens go through
 * queryPage, which runs the four SQL statements held in one PagedList per kind. The unpaged lists
 * and single lookups query the tables directly. Deleting a customer is refused while invoices or
 * proposals use it, whereas deleting a product first unlinks it from invoice and proposal lines.
 */
#include "records/parties.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "error.h"
#include "records/references.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// Maps a customers row to the interface's camelCase record; the Arabic columns are the ones ending
// in _ar.
Json customerJson(const Row& row) {
    return Json{
        {"id", row["id"].toInt()},
        {"name", row["name"].toText()},
        {"nameArabic", row["name_ar"].toText()},
        {"email", row["email"].toText()},
        {"phone", row["phone"].toText()},
        {"address", row["address"].toText()},
        {"addressArabic", row["address_ar"].toText()},
        {"taxNumber", row["tax_number"].toText()},
        {"notes", row["notes"].toText()},
        {"createdAt", row["created_at"].toText()},
    };
}

// Adds invoice_count, which only the list queries select.
Json customerListJson(const Row& row) {
    Json customer = customerJson(row);
    customer["invoiceCount"] = row["invoice_count"].toInt();
    return customer;
}

Json productJson(const Row& row) {
    return Json{
        {"id", row["id"].toInt()},
        {"name", row["name"].toText()},
        {"nameArabic", row["name_ar"].toText()},
        {"description", row["description"].toText()},
        {"unit", row["unit"].toText()},
        {"unitPrice", row["unit_price"].toDouble()},
        {"createdAt", row["created_at"].toText()},
    };
}

// Trimmed texts in the order of the $1..$8 placeholders; callers append the company or customer id
// as $9.
Params customerParams(const CustomerFields& c) {
    return {trimText(c.name),    trimText(c.nameArabic),    trimText(c.email),     trimText(c.phone),
            trimText(c.address), trimText(c.addressArabic), trimText(c.taxNumber), trimText(c.notes)};
}

// Trims the texts but passes unitPrice unchanged, filling $1..$5.
Params productParams(const ProductFields& p) {
    return {trimText(p.name), trimText(p.nameArabic), trimText(p.description), trimText(p.unit), p.unitPrice};
}

// The statements of one paged list, all ordered by name (ASCII case ignored)
// with the id breaking ties, so that no row appears on two pages or on none.
//   countAll       ($1 company) -> n: the company's rows
//   countMatching  ($1, $2 search) -> n: the rows the search matches
//   pageAll        ($1, $3 limit, $4 offset) -> the rows of one page, no search
//   pageMatching   ($1, $2, $3, $4) -> the rows of one page of the matches,
//                  each with `total_matching`, so one scan finds both
// Only the page's own rows are read in full (and their counts computed): the
// scan sorts ids and names alone.
struct PagedList {
    const char* countAll;
    const char* countMatching;
    const char* pageAll;
    const char* pageMatching;
    Json (*toJson)(const Row&);
};

// Rounds total / pageSize up without adding the two first: 51 rows at 25 give 2 + 1 = 3 pages, and
// 0 rows give 1.
std::int64_t pageCountOf(std::int64_t total, std::int64_t pageSize) {
    return std::max<std::int64_t>(1, total / pageSize + (total % pageSize != 0));
}

// Truncates the request and clamps it to 1 .. pageCount: 2.7 gives 2, 0 or a negative gives 1, and
// 9 of 3 pages gives 3.
std::int64_t clampPage(double requested, std::int64_t pageCount) {
    const double wanted = std::trunc(requested);
    if (wanted <= 1) return 1;
    if (wanted >= static_cast<double>(pageCount)) return pageCount;
    return static_cast<std::int64_t>(wanted);
}

// Always counts all of the company's rows, then reads one page with or without the search. It
// reports total as the matching count.
Json queryPage(Database& db, const PagedList& list, const PageQuery& query) {
    // Checked before any query runs, since pageCountOf divides by pageSize.
    if (query.pageSize < 1) throw Error("Invalid argument 'pageSize': expected an integer of at least 1");
    const auto first = [](const Rows& rows, const char* column) {
        return rows.empty() ? std::int64_t{0} : rows.front()[column].toInt();
    };
    const std::int64_t totalAll = first(db.select(list.countAll, {query.companyId}), "n");
    // Binds company, search, limit and offset to $1..$4 for both page statements; the offset comes
    // from the page already clamped.
    const auto pageRows = [&](const char* sql, std::int64_t page) {
        return db.select(sql, {query.companyId, query.search, query.pageSize, (page - 1) * query.pageSize});
    };

    std::int64_t total = 0, page = 1;
    Rows rows;
    // A search of only spaces counts as none; any other search text goes to search_match
    // untrimmed.
    if (trimText(query.search).empty()) {
        total = totalAll;
        page = clampPage(query.page, pageCountOf(total, query.pageSize));
        rows = pageRows(list.pageAll, page);
    } else {
        // Matches are never more than all rows, which bounds the page to try.
        page = clampPage(query.page, pageCountOf(totalAll, query.pageSize));
        // The page is first clamped against all rows, so usually one statement suffices: the
        // window count on each returned row gives the number of matches.
        rows = pageRows(list.pageMatching, page);
        if (!rows.empty()) {
            total = first(rows, "total_matching");
        } else if (page > 1) {  // past the last page of the matches: count them and go there
            // An empty page beyond the first lies past the matches. With 60 customers, 25 per
            // page, 10 matches and page 3 asked, page 3 is empty, counting gives 10, and page 1 is
            // read instead. An empty page 1 leaves total at 0.
            total = first(db.select(list.countMatching, {query.companyId, query.search}), "n");
            page = clampPage(query.page, pageCountOf(total, query.pageSize));
            if (total > 0) rows = pageRows(list.pageMatching, page);
        }
    }
    Json out = Json::array();
    for (const auto& row : rows) out.push_back(list.toJson(row));
    // pageCount comes from the matching total, not from totalAll.
    return Json{{"rows", std::move(out)},
                {"total", total},
                {"totalAll", totalAll},
                {"page", page},
                {"pageCount", pageCountOf(total, query.pageSize)}};
}

// The columns a customer search looks at; address and notes are not searched.
#define CUSTOMER_MATCH "search_match($2, name, name_ar, email, phone, tax_number)"
// The invoice count is evaluated per joined row, so only for the rows of one page.
#define CUSTOMER_ROW "c.*, (SELECT COUNT(*) FROM invoices i WHERE i.customer_id = c.id) AS invoice_count "
// The inner query sorts and cuts ids and names alone. The join then reads the full rows and sorts
// again by the same key, so page order holds.
constexpr PagedList customerPages{
    "SELECT COUNT(*) AS n FROM customers WHERE company_id = $1",
    "SELECT COUNT(*) AS n FROM customers WHERE company_id = $1 AND " CUSTOMER_MATCH,
    "SELECT " CUSTOMER_ROW "FROM (SELECT id, name FROM customers WHERE company_id = $1 "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN customers c ON c.id = page.id ORDER BY page.name COLLATE NOCASE, page.id",
    "SELECT page.total_matching, " CUSTOMER_ROW "FROM (SELECT id, name, COUNT(*) OVER () AS total_matching "
    "FROM customers WHERE company_id = $1 AND " CUSTOMER_MATCH " "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN customers c ON c.id = page.id ORDER BY page.name COLLATE NOCASE, page.id",
    customerListJson,
};

#define PRODUCT_MATCH "search_match($2, name, name_ar, description)"
// Same shape as customerPages, without an invoice count.
constexpr PagedList productPages{
    "SELECT COUNT(*) AS n FROM products WHERE company_id = $1",
    "SELECT COUNT(*) AS n FROM products WHERE company_id = $1 AND " PRODUCT_MATCH,
    "SELECT p.* FROM (SELECT id, name FROM products WHERE company_id = $1 "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN products p ON p.id = page.id ORDER BY page.name COLLATE NOCASE, page.id",
    "SELECT page.total_matching, p.* FROM (SELECT id, name, COUNT(*) OVER () AS total_matching "
    "FROM products WHERE company_id = $1 AND " PRODUCT_MATCH " "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN products p ON p.id = page.id ORDER BY page.name COLLATE NOCASE, page.id",
    productJson,
};

}  // namespace

// Unpaged: every customer of the company with its invoice count, ordered by name with ASCII case
// ignored and no tie-breaker.
Json listCustomers(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row : db.select("SELECT c.*, (SELECT COUNT(*) FROM invoices i WHERE i.customer_id = c.id) "
                                     "AS invoice_count FROM customers c WHERE c.company_id = $1 "
                                     "ORDER BY c.name COLLATE NOCASE",
                                     {companyId}))
        list.push_back(customerListJson(row));
    return list;
}

// Looks up by id alone, with no company check; nullopt when there is no row.
std::optional<Json> getCustomer(Database& db, std::int64_t customerId) {
    const auto rows = db.select("SELECT * FROM customers WHERE id = $1", {customerId});
    if (rows.empty()) return std::nullopt;
    return customerJson(rows.front());
}

// Fails through requireExisting before anything is written when the company does not exist.
std::int64_t createCustomer(Database& db, const CustomerFields& customer, std::int64_t companyId) {
    requireExisting(db, Referenced::company, companyId, "companyId");
    Params params = customerParams(customer);
    params.emplace_back(companyId);
    return db.insert("INSERT INTO customers (name, name_ar, email, phone, address, address_ar, tax_number, notes, "
                     "company_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     params);
}

// The company stays as it was and updated_at is stamped; when no row is updated, the customer does
// not exist.
void updateCustomer(Database& db, std::int64_t customerId, const CustomerFields& customer) {
    Params params = customerParams(customer);
    params.emplace_back(customerId);
    const auto result = db.execute(
        "UPDATE customers SET name = $1, name_ar = $2, email = $3, phone = $4, address = $5, "
        "address_ar = $6, tax_number = $7, notes = $8, updated_at = datetime('now') WHERE id = $9",
        params);
    if (result.rowsAffected == 0) throw Error("Customer not found");
}

// The reference check and the delete share one transaction. Returns false without committing while
// any invoice or proposal refers to the customer. An unknown id returns true with nothing deleted.
bool deleteCustomer(Database& db, std::int64_t customerId) {
    Transaction transaction(db);
    const auto rows = db.select("SELECT (SELECT COUNT(*) FROM invoices WHERE customer_id = $1) + "
                                "(SELECT COUNT(*) FROM proposals WHERE customer_id = $1) AS count",
                                {customerId});
    if (!rows.empty() && rows.front()["count"].toInt() > 0) return false;
    db.execute("DELETE FROM customers WHERE id = $1", {customerId});
    transaction.commit();
    return true;
}

// Unpaged product list by name, ASCII case ignored.
Json listProducts(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row :
         db.select("SELECT * FROM products WHERE company_id = $1 ORDER BY name COLLATE NOCASE", {companyId}))
        list.push_back(productJson(row));
    return list;
}

// The company must exist, as for customers; its id is appended as $6.
std::int64_t createProduct(Database& db, const ProductFields& product, std::int64_t companyId) {
    requireExisting(db, Referenced::company, companyId, "companyId");
    Params params = productParams(product);
    params.emplace_back(companyId);
    return db.insert("INSERT INTO products (name, name_ar, description, unit, unit_price, company_id) "
                     "VALUES ($1, $2, $3, $4, $5, $6)",
                     params);
}

// The company stays as it was; no changed row means no such product.
void updateProduct(Database& db, std::int64_t productId, const ProductFields& product) {
    Params params = productParams(product);
    params.emplace_back(productId);
    const auto result = db.execute(
        "UPDATE products SET name = $1, name_ar = $2, description = $3, unit = $4, unit_price = $5, "
        "updated_at = datetime('now') WHERE id = $6",
        params);
    if (result.rowsAffected == 0) throw Error("Product not found");
}

// Lines naming the product are unlinked, not deleted, before the product row goes; all three
// statements commit together.
void deleteProduct(Database& db, std::int64_t productId) {
    Transaction transaction(db);
    db.execute("UPDATE invoice_items SET product_id = NULL WHERE product_id = $1", {productId});
    db.execute("UPDATE proposal_items SET product_id = NULL WHERE product_id = $1", {productId});
    db.execute("DELETE FROM products WHERE id = $1", {productId});
    transaction.commit();
}

// Both paged screens share queryPage and differ only in their PagedList.
Json queryCustomers(Database& db, const PageQuery& query) { return queryPage(db, customerPages, query); }

Json queryProducts(Database& db, const PageQuery& query) { return queryPage(db, productPages, query); }

}  // namespace tallyvane
