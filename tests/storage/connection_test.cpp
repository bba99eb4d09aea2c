#include "storage/connection.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <future>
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

}  // namespace
}  // namespace tallyvane
