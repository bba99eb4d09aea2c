#pragma once
// Customers and products of a company: the records, their lists and the
// rules for creating, changing and deleting them, plus the paged, searched
// lists the list screens show.
#include <cstdint>
#include <optional>
#include <string>

#include "json.h"

namespace tallyvane {

class Database;

// The editable fields of a customer, as typed; trimmed when stored.
struct CustomerFields {
    std::string name, nameArabic, email, phone, address, addressArabic, taxNumber, notes;
};

// The editable fields of a product, as typed; texts trimmed when stored, the
// price stored exactly as given.
struct ProductFields {
    std::string name, nameArabic, description, unit;
    double unitPrice = 0;
};

// The company's customers by name (ASCII case ignored), each with invoiceCount.
Json listCustomers(Database& db, std::int64_t companyId);
// The Customer, or nullopt when no row has that id.
std::optional<Json> getCustomer(Database& db, std::int64_t customerId);
// Returns the new id; fails with the engine's message (an unknown company
// breaks the foreign key).
std::int64_t createCustomer(Database& db, const CustomerFields& customer, std::int64_t companyId);
// Overwrites every editable field; a missing id changes nothing.
void updateCustomer(Database& db, std::int64_t customerId, const CustomerFields& customer);
// Deletes the customer unless an invoice or proposal of any status names it;
// returns whether it did.
bool deleteCustomer(Database& db, std::int64_t customerId);

// The company's products by name (ASCII case ignored).
Json listProducts(Database& db, std::int64_t companyId);
std::int64_t createProduct(Database& db, const ProductFields& product, std::int64_t companyId);
void updateProduct(Database& db, std::int64_t productId, const ProductFields& product);
// Unlinks the product from every invoice and proposal line (their texts and
// amounts stay) and deletes it. Always succeeds short of a database failure.
void deleteProduct(Database& db, std::int64_t productId);

// One page of a searched list.
struct PageQuery {
    std::int64_t companyId = 0;
    std::string search;     // the search rule: trimmed, lower-cased, contained in a searched field
    double page = 1;        // truncated and clamped to 1 ... pageCount
    std::int64_t pageSize = 25;  // at least 1
};

// {rows, total, totalAll, page, pageCount}: `total` counts the rows matching
// the search, `totalAll` the company's rows before it; `rows` is the page in
// list order. Customers are searched by name, Arabic name, email, phone and
// tax number; products by name, Arabic name and description.
Json queryCustomers(Database& db, const PageQuery& query);
Json queryProducts(Database& db, const PageQuery& query);

}  // namespace tallyvane
