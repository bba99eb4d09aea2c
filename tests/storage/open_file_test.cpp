// The file at the path stays the file this program opened: a copy renamed
// over it, or its removal, is noticed before the next write, and neither
// the program's journal nor its clean-close record ever lands on another file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "api/bridge.h"
#include "storage/connection.h"
#include "storage/database.h"
#include "storage/file_health.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string replaced = "invoice.db was moved or replaced by another program; restart Tallyvane";

json send(Bridge& bridge, const std::string& op, const json& args) {
    return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
}

json newCustomer(Bridge& bridge, const std::string& name) {
    json customer{{"name", name}};
    for (const char* field : {"nameArabic", "email", "phone", "address", "addressArabic", "taxNumber", "notes"})
        customer[field] = "";
    return send(bridge, "createCustomer", {{"companyId", 1}, {"customer", customer}});
}

std::int64_t customers(const fs::path& file) {
    return Database(file).select("SELECT COUNT(*) FROM customers").front().at(0).toInt();
}

// A copy of the database made aside and renamed over it, as sync tools do.
void renameCopyOver(const fs::path& file, const fs::path& copyFrom) {
    const fs::path aside = file.parent_path() / "synced.tmp";
    fs::copy_file(copyFrom, aside);
    fs::rename(aside, file);
}

// A settled, whole copy of a fresh database with one customer.
fs::path otherDatabase(const fs::path& folder) {
    const fs::path other = folder / "other" / "invoice.db";
    {
        Bridge bridge("browser", other);
        EXPECT_TRUE(newCustomer(bridge, "Other")["ok"]);
    }
    return other;
}

TEST(OpenFile, WritesAreRefusedOnceTheFileIsReplacedOrRemovedWhileReadsGoOn) {
    for (const bool remove : {false, true}) {
        test::TempDir dir;
        const fs::path file = dir / "invoice.db";
        const fs::path other = otherDatabase(dir.path());
        Bridge bridge("browser", file);
        ASSERT_TRUE(newCustomer(bridge, "Before")["ok"]);
        if (remove) fs::remove(file);
        else renameCopyOver(file, other);

        EXPECT_EQ(newCustomer(bridge, "After")["error"], replaced) << (remove ? "removed" : "replaced");
        EXPECT_EQ(send(bridge, "saveSetting", {{"field", "theme"}, {"value", "dark"}})["error"], replaced);
        const json list = send(bridge, "listCustomers", {{"companyId", 1}});
        ASSERT_TRUE(list["ok"]) << list.dump();
        EXPECT_EQ(list["result"].size(), 1u);  // the open file, still readable: a backup can still be saved
        if (!remove) {
            EXPECT_EQ(customers(file), 1);
        }
    }
}

TEST(OpenFile, AReplacedFileIsNeverRecordedAsCleanlyClosed) {
    test::TempDir dir;
    const fs::path file = dir / "invoice.db";
    const fs::path other = otherDatabase(dir.path());
    {
        Bridge bridge("browser", file);
        ASSERT_TRUE(newCustomer(bridge, "Before")["ok"]);
        renameCopyOver(file, other);
    }
    EXPECT_FALSE(unchangedSinceCleanClose(file));
}

TEST(OpenFile, AJournalLeftByACrashIsNotReplayedOntoAnotherFile) {
    test::TempDir dir;
    const fs::path file = dir / "invoice.db";
    const fs::path other = otherDatabase(dir.path());
    const fs::path wal = fs::path(file.string() + "-wal");
    const fs::path kept = dir / "kept-wal";
    {
        Connection connection(file);
        Database& db = connection.database();
        db.executeScript("PRAGMA wal_autocheckpoint = 0");
        for (int i = 0; i < 50; ++i) db.execute("INSERT INTO customers (company_id, name) VALUES (1, 'lost')");
        // What a kill -9 leaves: the log as it stood, beside the file.
        fs::copy_file(wal, kept);
    }
    renameCopyOver(file, other);
    fs::copy_file(kept, wal, fs::copy_options::overwrite_existing);

    Connection connection(file);
    Database& db = connection.database();
    EXPECT_EQ(db.select("SELECT group_concat(name) FROM customers").front().at(0).toText(), "Other");
    EXPECT_EQ(db.select("PRAGMA integrity_check").front().at(0).toText(), "ok");
}

TEST(OpenFile, AJournalLeftByACrashOfThisFileIsStillReplayed) {
    test::TempDir dir;
    const fs::path file = dir / "invoice.db";
    const fs::path wal = fs::path(file.string() + "-wal");
    const fs::path kept = dir / "kept-wal";
    {
        Connection connection(file);
        Database& db = connection.database();
        db.executeScript("PRAGMA wal_autocheckpoint = 0");
        db.execute("INSERT INTO customers (company_id, name) VALUES (1, 'kept')");
        fs::copy_file(wal, kept);
        db.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
        db.execute("DELETE FROM customers");  // what the file alone holds afterwards
        db.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::copy_file(kept, wal, fs::copy_options::overwrite_existing);
    Connection connection(file);
    EXPECT_EQ(connection.database().select("SELECT COUNT(*) FROM customers").front().at(0).toInt(), 1);
}

}  // namespace
}  // namespace tallyvane
