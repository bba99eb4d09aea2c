#include "exchange/backup_restore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "error.h"
#include "exchange/backup_consistency.h"
#include "exchange/backup_refusal.h"
#include "exchange/backup_rules.h"
#include "records/kept_figures.h"
#include "storage/database.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// One prepared INSERT per table and set of columns present, reused for
// every row with the same members: a million lines must not mean a million
// statements compiled.
class RowInserter {
public:
    explicit RowInserter(Database& db) : db_(db) {}
    ~RowInserter() {
        for (auto& [key, stmt] : statements_) sqlite3_finalize(stmt);
    }
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Fails with a BackupRefusal naming the row when the database refuses it.
    void insert(std::size_t table, std::size_t position, const BackupRow& row) {
        std::uint64_t present = 0;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i]) present |= std::uint64_t{1} << i;
        sqlite3_stmt* stmt = statement(table, present);
        int index = 1;
        int rc = SQLITE_OK;
        for (const auto& cell : row) {
            if (!cell) continue;
            rc = bind(stmt, index++, *cell);
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_.handle());
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) refuse(table, position, row, message);
    }

private:
    sqlite3_stmt* statement(std::size_t table, std::uint64_t present) {
        auto& stmt = statements_[{table, present}];
        if (stmt) return stmt;
        const BackupTable& described = backupTables()[table];
        std::string columns, values;
        for (std::size_t i = 0, n = 0; i < described.columns.size(); ++i) {
            if (!(present & (std::uint64_t{1} << i))) continue;
            ++n;
            columns += (n > 1 ? ", " : "") + std::string(described.columns[i]);
            values += (n > 1 ? ", $" : "$") + std::to_string(n);
        }
        const std::string sql = "INSERT INTO " + std::string(described.name) + " (" + columns + ") VALUES (" + values + ")";
        if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            stmt = nullptr;
            throw Error(sqlite3_errmsg(db_.handle()));
        }
        return stmt;
    }

    // "UNIQUE constraint failed: customers.id" names the repeated field.
    [[noreturn]] static void refuse(std::size_t table, std::size_t position, const BackupRow& row,
                                    const std::string& message) {
        const BackupTable& described = backupTables()[table];
        BackupFault fault{std::string(described.name), position, std::nullopt, "", "refused", message};
        if (const auto idColumn = described.columnIndex("id"); idColumn && row[*idColumn] && row[*idColumn]->isInteger())
            fault.id = row[*idColumn]->integer();
        const std::string unique = "UNIQUE constraint failed: ";
        if (message.starts_with(unique)) {
            fault.reason = "duplicate";
            const std::string columns = message.substr(unique.size());
            const auto dot = columns.find('.');
            const auto comma = columns.find(',');
            fault.field = columns.substr(dot + 1, comma == std::string::npos ? std::string::npos : comma - dot - 1);
        }
        throw BackupRefusal(fault);
    }

    static int bind(sqlite3_stmt* stmt, int index, const Value& value) {
        if (value.isInteger()) return sqlite3_bind_int64(stmt, index, value.integer());
        if (value.isReal()) return sqlite3_bind_double(stmt, index, value.real());
        if (value.isText())
            return sqlite3_bind_text64(stmt, index, value.text().data(), value.text().size(), SQLITE_STATIC, SQLITE_UTF8);
        return sqlite3_bind_null(stmt, index);
    }

    Database& db_;
    std::map<std::pair<std::size_t, std::uint64_t>, sqlite3_stmt*> statements_;
};

// Deletes every row of `table`, a batch at a time: a single DELETE of a
// table that others refer to first lists every row it deletes, in memory
// (some 250 MB for the ten million lines of a million invoices).
void emptyTable(Database& db, std::string_view table) {
    const std::string name(table);
    const std::string sql = "DELETE FROM " + name + " WHERE rowid IN (SELECT rowid FROM " + name + " LIMIT 50000)";
    while (db.execute(sql).rowsAffected > 0) {
    }
}

// A settings value read as a number; `fallback` when missing or not a number.
double numberSetting(const std::map<std::string, std::string>& settings, const char* key, double fallback) {
    const auto found = settings.find(key);
    if (found == settings.end()) return fallback;
    const std::string text(trimText(found->second));
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value) ? value : fallback;
}

}  // namespace

std::optional<std::string> checkBackup(BackupInput& input) {
    const BackupOutline outline = outlineBackup(input);
    if (!outline.valid) throw Error("invalid");
    return outline.exportedAt;
}

void restoreBackup(Database& db, BackupInput& input) {
    const BackupOutline outline = outlineBackup(input);
    if (!outline.valid) throw Error("invalid");
    const auto& tables = backupTables();
    Transaction transaction(db);
    // References are checked once, at the end: a file may list a table
    // after the rows that refer to it.
    db.execute("PRAGMA defer_foreign_keys = ON");
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        emptyTable(db, table->name);
        // The id counters start again from the restored rows: a counter left
        // at the largest id would make every later insert fail.
        db.execute("DELETE FROM sqlite_sequence WHERE name = $1", {std::string(table->name)});
    }
    {
        RowInserter inserter(db);
        readBackupRows(input, outline, [&](std::size_t table, std::size_t position, BackupRow& row) {
            checkBackupRow(table, position, row);
            inserter.insert(table, position, row);
        });
    }
    if (outline.tableRows[*backupTableIndex("companies")] == 0) createLegacyCompany(db);
    checkRestoredRecords(db);
    // Payments may come before their invoices, so the kept figures are
    // recounted from the rows as restored.
    rebuildKeptFigures(db);
    transaction.commit();
    // A restore rewrites the whole file; fold the write-ahead log back into
    // it now rather than leave a log as large as the database behind.
    sqlite3_exec(db.handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

void createLegacyCompany(Database& db) {
    std::map<std::string, std::string> settings;
    for (const Row& row : db.select("SELECT key, value FROM settings")) settings[row["key"].toText()] = row["value"].toText();
    const auto text = [&](const char* key, const char* fallback = "") {
        const auto found = settings.find(key);
        return found == settings.end() ? std::string(fallback) : found->second;
    };
    const auto integer = [&](const char* key, double fallback) {
        return static_cast<long long>(std::trunc(numberSetting(settings, key, fallback)));
    };
    Transaction transaction(db);
    db.execute(
        "INSERT INTO companies (id, name, name_ar, address, address_ar, phone, email, tax_number, logo, "
        "invoice_prefix, invoice_number_length, next_invoice_number, default_currency, default_invoice_language, "
        "default_tax_rate, default_due_days, default_notes, default_notes_ar, invoice_design) "
        "VALUES (1, $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18)",
        {text("company_name"), text("company_name_arabic"), text("address"), text("address_arabic"), text("phone"),
         text("email"), text("tax_number"), text("logo"), text("invoice_prefix", "INV-"),
         integer("invoice_number_length", 5), integer("next_invoice_number", 1), text("default_currency", "IQD"),
         text("default_invoice_language", "en"), numberSetting(settings, "default_tax_rate", 0),
         integer("default_due_days", 30), text("default_notes"), text("default_notes_arabic"),
         text("invoice_design")});
    for (const char* table : {"customers", "products", "invoices"})
        db.execute("UPDATE " + std::string(table) + " SET company_id = 1 WHERE company_id IS NULL");
    db.execute(
        "INSERT INTO settings (key, value) VALUES ('active_company_id', '1') "
        "ON CONFLICT(key) DO UPDATE SET value = '1'");
    transaction.commit();
}

}  // namespace tallyvane
