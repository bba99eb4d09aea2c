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
        Connection(file).database();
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
        Connection(file).database();
        ADD_FAILURE() << "a damaged file was opened";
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
            Connection(file).database();
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    {
        Connection connection(file);
        connection.database().execute("INSERT INTO companies (name) VALUES ($1)", {std::string(3000, 'n')});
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
