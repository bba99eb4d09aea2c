#include "storage/connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "error.h"
#include "storage/database.h"
#include "storage/migrations.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

TEST(Connection, TheFileLivesInTheConfigFolderNamedAfterTheApplication) {
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-example", 1);
    EXPECT_EQ(defaultDatabasePath(), "/tmp/xdg-example/com.tallyvane.app/invoice.db");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(defaultDatabasePath(), "/home/someone/.config/com.tallyvane.app/invoice.db");
}

TEST(Connection, TheFirstUseCreatesTheFolderAndMigratesOnce) {
    test::TempDir dir;
    Connection connection(dir / "a" / "b" / "invoice.db");
    std::vector<std::future<Database*>> uses;
    for (int i = 0; i < 8; ++i)
        uses.push_back(std::async(std::launch::async, [&] { return &connection.database(); }));
    Database* first = uses.front().get();
    for (std::size_t i = 1; i < uses.size(); ++i) EXPECT_EQ(uses[i].get(), first);
    EXPECT_EQ(first->select("SELECT COUNT(*) AS n FROM schema_migrations").at(0)["n"].integer(),
              static_cast<std::int64_t>(migrations().size()));
}

TEST(Connection, AFailedOpenIsTriedAgainByTheNextUse) {
    test::TempDir dir;
    const auto blocker = dir / "config";
    std::ofstream(blocker) << "a file where the folder should be";
    Connection connection(blocker / "invoice.db");
    EXPECT_THROW(connection.database(), Error);
    std::filesystem::remove(blocker);
    EXPECT_NO_THROW(connection.database());
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opens `file` and writes to it as the first save does: a file whose check
// still runs is answered at once, and the write waits for the check's end.
// Fails with what refuses the file.
void openAndSave(const std::filesystem::path& file) {
    Connection connection(file);
    connection.database().execute("UPDATE settings SET value = value WHERE key = 'language'");
}

TEST(Connection, AFileCutShortOrDamagedIsRefusedAndLeftAsItWas) {
    test::TempDir dir;
    const auto file = dir / "invoice.db";
    {
        Connection connection(file);
        Database& db = connection.database();
        db.execute("INSERT INTO companies (name) VALUES ($1)", {std::string(3000, 'n')});
    }  // closing checkpoints the log into the file
    const std::string whole = fileBytes(file);
    ASSERT_FALSE(std::filesystem::exists(dir / "invoice.db-wal"));

    const std::string shortened = whole.substr(0, whole.size() - 100);  // part of the last page
    std::ofstream(file, std::ios::binary | std::ios::trunc) << shortened;
    try {
        openAndSave(file);
        ADD_FAILURE() << "a file cut short was opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "The database file is damaged: it is " + std::to_string(shortened.size()) +
                                             " bytes long, but its header declares " + std::to_string(whole.size()) +
                                             " bytes (the end of the file is missing)");
    }
    EXPECT_EQ(fileBytes(file), shortened);

    // The second page (a table's root) scrambled: quick_check finds it.
    std::string scrambled = whole;
    for (std::size_t i = 4096; i < 4096 + 100; ++i) scrambled[i] = '\x5a';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << scrambled;
    try {
        openAndSave(file);
        ADD_FAILURE() << "a damaged file was written";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("The database file is damaged: ")) << e.what();
    }
    EXPECT_EQ(fileBytes(file), scrambled);
}

// The whole-file check is skipped only while the file is exactly as this
// program closed it; a scrambled page shows which opens checked.
TEST(Connection, OnlyAFileLeftAsThisProgramClosedItSkipsTheWholeFileCheck) {
    test::TempDir dir;
    const auto file = dir / "invoice.db";
    const auto scramble = [&] {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        // The last page: the long name, which opening never reads.
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(before.st_size - 4096);
        io << std::string(100, '\x5a');
        io.close();
        // The same size and, unless asked otherwise, the same time: only a record can tell.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    const auto opens = [&] {
        try {
            openAndSave(file);
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    {
        Connection connection(file);
        // Longer than a page, so that its end fills the page written last.
        connection.database().execute("INSERT INTO companies (name) VALUES ($1)", {std::string(6000, 'n')});
    }
    const std::string whole = fileBytes(file);
    scramble();
    EXPECT_TRUE(opens()) << "the file matched the record of its clean close";

    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;  // written by someone else
    scramble();
    EXPECT_FALSE(opens());

    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    { Connection(file).database(); }  // checked, then closed cleanly: recorded again
    std::filesystem::remove(dir / "invoice.db-closed");  // as after a crash
    scramble();
    EXPECT_FALSE(opens());
}

}  // namespace
}  // namespace tallyvane

namespace tallyvane {
namespace {

// A check held running until the test gives its finding.
struct HeldCheck {
    std::promise<std::string> finding;
    std::shared_future<std::string> given = finding.get_future().share();
    FileChecker checker() {
        return [given = given](sqlite3*) { return given.get(); };
    }
};

// A file as a crash leaves it: written, without the record of a clean close.
std::filesystem::path crashedFile(const test::TempDir& dir) {
    const auto file = dir / "invoice.db";
    { Connection(file).database().execute("INSERT INTO companies (name) VALUES ('Before')"); }
    std::filesystem::remove(dir / "invoice.db-closed");
    return file;
}

TEST(FileCheckAside, AFileLeftWithoutACleanCloseIsReadAtOnceAndWritesWaitForItsCheck) {
    test::TempDir dir;
    const auto file = crashedFile(dir);
    HeldCheck check;
    {
        Connection connection(file, check.checker());
        Database& db = connection.database();  // answered while the check is held
        EXPECT_TRUE(connection.checking());
        EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM companies WHERE name = 'Before'").at(0)["n"].integer(), 1);
        auto save = std::async(std::launch::async, [&] { db.execute("INSERT INTO companies (name) VALUES ('After')"); });
        EXPECT_EQ(save.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << "the write did not wait";
        check.finding.set_value("");
        save.get();
        EXPECT_FALSE(connection.checking());
        EXPECT_EQ(connection.database().select("SELECT COUNT(*) AS n FROM companies WHERE name = 'After'").at(0)["n"].integer(), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "invoice.db-closed")) << "a file that passed is recorded at its close";
}

TEST(FileCheckAside, AFailedCheckRefusesTheWriteWaitingForItAndEveryOperationAfter) {
    test::TempDir dir;
    const auto file = crashedFile(dir);
    HeldCheck check;
    {
        Connection connection(file, check.checker());
        Database& db = connection.database();
        auto save = std::async(std::launch::async, [&] { db.execute("INSERT INTO companies (name) VALUES ('After')"); });
        check.finding.set_value("The database file is damaged: row 3 missing from index");
        try {
            save.get();
            ADD_FAILURE() << "the write went through";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "The database file is damaged: row 3 missing from index");
        }
        EXPECT_THROW(connection.database(), Error);
        EXPECT_FALSE(connection.checking());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "invoice.db-closed")) << "the next start checks it again";
    EXPECT_EQ(Database(file).select("SELECT COUNT(*) AS n FROM companies WHERE name = 'After'").at(0)["n"].integer(), 0);
}

// A file with a migration to apply is checked before the migration writes.
TEST(FileCheckAside, AFileToMigrateIsCheckedBeforeAnythingIsWritten) {
    test::TempDir dir;
    const auto file = crashedFile(dir);
    Database(file).execute("DELETE FROM schema_migrations WHERE version = (SELECT MAX(version) FROM schema_migrations)");
    HeldCheck check;
    check.finding.set_value("The database file is damaged: found before migrating");
    Connection connection(file, check.checker());
    try {
        connection.database();
        ADD_FAILURE() << "a damaged file to migrate was opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "The database file is damaged: found before migrating");
    }
}

}  // namespace
}  // namespace tallyvane
