#include "records/parties.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "error.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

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

Params customerParams(const CustomerFields& c) {
    return {trimText(c.name),    trimText(c.nameArabic),    trimText(c.email),     trimText(c.phone),
            trimText(c.address), trimText(c.addressArabic), trimText(c.taxNumber), trimText(c.notes)};
}

Params productParams(const ProductFields& p) {
    return {trimText(p.name), trimText(p.nameArabic), trimText(p.description), trimText(p.unit), p.unitPrice};
}

// The statements of one paged list. `count` yields total_all and total for
// ($1 company, $2 search); `page` yields the rows for ($1, $2, $3 limit,
// $4 offset). The id breaks ties between equal names so that no row appears
// on two pages or on none.
struct PagedList {
    const char* count;
    const char* page;
    Json (*toJson)(const Row&);
};

Json queryPage(Database& db, const PagedList& list, const PageQuery& query) {
    if (query.pageSize < 1) throw Error("Invalid argument 'pageSize': expected an integer of at least 1");
    const auto counts = db.select(list.count, {query.companyId, query.search});
    const std::int64_t totalAll = counts.empty() ? 0 : counts.front()["total_all"].toInt();
    const std::int64_t total = counts.empty() ? 0 : counts.front()["total"].toInt();
    const std::int64_t pageCount = std::max<std::int64_t>(1, total / query.pageSize + (total % query.pageSize != 0));
    const double wanted = std::trunc(query.page);
    const std::int64_t page = wanted <= 1 ? 1 : wanted >= static_cast<double>(pageCount) ? pageCount
                                                                                          : static_cast<std::int64_t>(wanted);
    Json rows = Json::array();
    for (const auto& row : db.select(list.page, {query.companyId, query.search, query.pageSize,
                                                 (page - 1) * query.pageSize}))
        rows.push_back(list.toJson(row));
    return Json{{"rows", std::move(rows)},
                {"total", total},
                {"totalAll", totalAll},
                {"page", page},
                {"pageCount", pageCount}};
}

constexpr PagedList customerPages{
    "SELECT COUNT(*) AS total_all, "
    "COALESCE(SUM(search_match($2, name, name_ar, email, phone, tax_number)), 0) AS total "
    "FROM customers WHERE company_id = $1",
    "SELECT c.*, (SELECT COUNT(*) FROM invoices i WHERE i.customer_id = c.id) AS invoice_count "
    "FROM (SELECT id FROM customers WHERE company_id = $1 "
    "AND search_match($2, name, name_ar, email, phone, tax_number) "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN customers c ON c.id = page.id ORDER BY c.name COLLATE NOCASE, c.id",
    customerListJson,
};

constexpr PagedList productPages{
    "SELECT COUNT(*) AS total_all, "
    "COALESCE(SUM(search_match($2, name, name_ar, description)), 0) AS total "
    "FROM products WHERE company_id = $1",
    "SELECT p.* FROM (SELECT id FROM products WHERE company_id = $1 "
    "AND search_match($2, name, name_ar, description) "
    "ORDER BY name COLLATE NOCASE, id LIMIT $3 OFFSET $4) AS page "
    "JOIN products p ON p.id = page.id ORDER BY p.name COLLATE NOCASE, p.id",
    productJson,
};

}  // namespace

Json listCustomers(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row : db.select("SELECT c.*, (SELECT COUNT(*) FROM invoices i WHERE i.customer_id = c.id) "
                                     "AS invoice_count FROM customers c WHERE c.company_id = $1 "
                                     "ORDER BY c.name COLLATE NOCASE",
                                     {companyId}))
        list.push_back(customerListJson(row));
    return list;
}

std::optional<Json> getCustomer(Database& db, std::int64_t customerId) {
    const auto rows = db.select("SELECT * FROM customers WHERE id = $1", {customerId});
    if (rows.empty()) return std::nullopt;
    return customerJson(rows.front());
}

std::int64_t createCustomer(Database& db, const CustomerFields& customer, std::int64_t companyId) {
    Params params = customerParams(customer);
    params.emplace_back(companyId);
    return db.insert("INSERT INTO customers (name, name_ar, email, phone, address, address_ar, tax_number, notes, "
                     "company_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     params);
}

void updateCustomer(Database& db, std::int64_t customerId, const CustomerFields& customer) {
    Params params = customerParams(customer);
    params.emplace_back(customerId);
    db.execute("UPDATE customers SET name = $1, name_ar = $2, email = $3, phone = $4, address = $5, "
               "address_ar = $6, tax_number = $7, notes = $8, updated_at = datetime('now') WHERE id = $9",
               params);
}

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

Json listProducts(Database& db, std::int64_t companyId) {
    Json list = Json::array();
    for (const auto& row :
         db.select("SELECT * FROM products WHERE company_id = $1 ORDER BY name COLLATE NOCASE", {companyId}))
        list.push_back(productJson(row));
    return list;
}

std::int64_t createProduct(Database& db, const ProductFields& product, std::int64_t companyId) {
    Params params = productParams(product);
    params.emplace_back(companyId);
    return db.insert("INSERT INTO products (name, name_ar, description, unit, unit_price, company_id) "
                     "VALUES ($1, $2, $3, $4, $5, $6)",
                     params);
}

void updateProduct(Database& db, std::int64_t productId, const ProductFields& product) {
    Params params = productParams(product);
    params.emplace_back(productId);
    db.execute("UPDATE products SET name = $1, name_ar = $2, description = $3, unit = $4, unit_price = $5, "
               "updated_at = datetime('now') WHERE id = $6",
               params);
}

void deleteProduct(Database& db, std::int64_t productId) {
    Transaction transaction(db);
    db.execute("UPDATE invoice_items SET product_id = NULL WHERE product_id = $1", {productId});
    db.execute("UPDATE proposal_items SET product_id = NULL WHERE product_id = $1", {productId});
    db.execute("DELETE FROM products WHERE id = $1", {productId});
    transaction.commit();
}

Json queryCustomers(Database& db, const PageQuery& query) { return queryPage(db, customerPages, query); }

Json queryProducts(Database& db, const PageQuery& query) { return queryPage(db, productPages, query); }

}  // namespace tallyvane
