/*
 * Applies forward-only schema migrations and keeps a row per applied migration in
 * schema_migrations, with a SHA-384 checksum of its script. migrate first reads the existing
 * record without writing, refuses it if it names an unknown version, a failed run or a changed
 * script, and only then runs each unrecorded migration in its own transaction. migrationsPending
 * shares the same read and only asks whether any listed version is unrecorded.
 */
#include "storage/migrations.h"

#include <openssl/evp.h>

#include <chrono>
#include <map>
#include <string>

#include "error.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

// IF NOT EXISTS lets this run inside every migration's transaction, so the table appears with the
// first migration that commits.
constexpr std::string_view recordTable = R"sql(CREATE TABLE IF NOT EXISTS schema_migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))sql";

// The buffer starts at the largest digest size and is trimmed to the length OpenSSL reports, 48
// bytes for SHA-384.
Blob sha384(std::string_view text) {
    Blob digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha384(), nullptr))
        throw Error("Could not compute a migration checksum");
    digest.resize(length);
    return digest;
}

struct Recorded {
    bool success;
    Blob checksum;
};

// Reads the record without writing anything, so that a refused file stays
// exactly as it was.
std::map<std::int64_t, Recorded> readRecord(Database& db) {
    std::map<std::int64_t, Recorded> out;
    const auto exists =
        db.select("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
    // A file without the table, such as a new one, gives an empty record, so every migration
    // counts as pending.
    if (exists.empty()) return out;
    for (const auto& row : db.select("SELECT version, success, checksum FROM schema_migrations ORDER BY version")) {
        const Value& sum = row["checksum"];
        // A non-blob checksum becomes an empty Blob, which can never equal a digest, so
        // refuseForeignRecord reports that row as changed.
        out[row["version"].toInt()] = {row["success"].toInt() != 0, sum.isBlob() ? sum.blob() : Blob{}};
    }
    return out;
}

// Checks run in this order for each recorded version: unknown, then unsuccessful, then checksum
// mismatch; the first failure throws.
void refuseForeignRecord(const std::map<std::int64_t, Recorded>& recorded, std::span<const Migration> list) {
    for (const auto& [version, entry] : recorded) {
        const Migration* known = nullptr;
        for (const auto& m : list)
            if (m.version == version) known = &m;
        if (!known)
            throw Error("The database was written by a newer or different version of Tallyvane: it records migration " +
                        std::to_string(version) + ", which this version does not know");
        if (!entry.success)
            throw Error("Migration " + std::to_string(version) + " (" + std::string(known->description) +
                        ") did not complete when it was last applied; the database needs repair");
        if (entry.checksum != sha384(known->script))
            throw Error("Migration " + std::to_string(version) + " (" + std::string(known->description) +
                        ") has changed since it was applied to this database (checksum mismatch)");
    }
}

}  // namespace

// Does not validate the record, so a database that migrate would refuse can still report false
// here.
bool migrationsPending(Database& db, std::span<const Migration> list) {
    const auto recorded = readRecord(db);
    for (const auto& m : list)
        if (!recorded.contains(m.version)) return true;
    return false;
}

void migrate(Database& db, std::span<const Migration> list) {
    const auto recorded = readRecord(db);
    refuseForeignRecord(recorded, list);
    for (const auto& m : list) {
        if (recorded.contains(m.version)) continue;
        // Timing starts before the transaction, so execution_time also covers opening it and
        // creating the record table.
        const auto started = std::chrono::steady_clock::now();
        Transaction tx(db);
        db.executeScript(recordTable);
        db.executeScript(m.script);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
        // Success is always written as 1; if the script throws, commit is never reached and this
        // row is not written.
        db.execute(
            "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
            "VALUES ($1, $2, 1, $3, $4)",
            {m.version, m.description, sha384(m.script), static_cast<long long>(elapsed.count())});
        tx.commit();
    }
}

}  // namespace tallyvane
