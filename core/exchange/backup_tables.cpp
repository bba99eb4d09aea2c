/*
 * Holds the one fixed list of backup tables and their column names, built on first call and shared
 * by every caller for the rest of the run. Both lookups scan by exact name, so positions in these
 * lists are what callers work with: the writer selects columns in list order and reads each cell
 * back by that same position.
 */
#include "exchange/backup_tables.h"

namespace tallyvane {

const std::array<BackupTable, backupTableCount>& backupTables() {
    // A function-local static is built once, on first use, and the returned reference stays valid
    // until exit. The array is sized by backupTableCount, so listing more entries than that would
    // not compile.
    static const std::array<BackupTable, backupTableCount> tables{{
        {"settings", {"key", "value"}},
        {"companies",
         {"id", "name", "name_ar", "address", "address_ar", "phone", "email", "tax_number", "logo", "invoice_prefix",
          "invoice_number_length", "next_invoice_number", "default_currency", "default_invoice_language",
          "default_tax_rate", "default_due_days", "default_notes", "default_notes_ar", "invoice_design",
          "proposal_prefix", "next_proposal_number", "default_validity_days", "tagline", "tagline_ar", "website",
          "created_at", "updated_at"}},
        {"customers",
         {"id", "company_id", "name", "name_ar", "email", "phone", "address", "address_ar", "tax_number", "notes",
          "created_at", "updated_at"}},
        {"products",
         {"id", "company_id", "name", "name_ar", "description", "unit", "unit_price", "created_at", "updated_at"}},
        {"invoices",
         {"id", "company_id", "invoice_number", "quotation_number", "invoice_date", "due_date", "customer_id",
          "currency", "language", "subtotal", "discount", "tax_rate", "tax", "total", "paid", "balance", "notes",
          "notes_ar", "status", "created_at", "updated_at"}},
        {"invoice_items",
         {"id", "invoice_id", "product_id", "position", "description", "description_ar", "quantity", "unit_price",
          "total"}},
        {"payments", {"id", "invoice_id", "amount", "payment_date", "method", "reference", "notes", "created_at"}},
        {"proposals",
         {"id", "company_id", "proposal_number", "proposal_date", "valid_until", "customer_id", "currency",
          "language", "subtotal", "discount", "tax_rate", "tax", "total", "notes", "notes_ar", "status",
          "invoice_id", "created_at", "updated_at"}},
        {"proposal_items",
         {"id", "proposal_id", "product_id", "position", "description", "description_ar", "quantity", "unit_price",
          "total"}},
    }};
    return tables;
}

std::optional<std::size_t> BackupTable::columnIndex(std::string_view column) const {
    // Linear scan with exact, case-sensitive comparison, and a repeated name would give its first
    // position. For example, on settings, "key" gives 0 and "Key" gives nullopt.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) return i;
    return std::nullopt;
}

std::optional<std::size_t> backupTableIndex(std::string_view name) {
    const auto& tables = backupTables();
    // Same exact-match scan over the tables in file order. The index returned is the table's place
    // in that order, so "invoices" gives 4.
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].name == name) return i;
    return std::nullopt;
}

}  // namespace tallyvane
