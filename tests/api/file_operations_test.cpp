/*
 * Exercises the file commands through Bridge with JSON requests. It covers writing and reading a
 * backup text and writing bytes given as a list of numbers. It checks that the open database and
 * its -wal and -shm companions are refused as targets. It also checks that argument errors are
 * reported before any file is created or truncated.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "api/bridge.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

class FileOperationsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Bridge bridge{"browser", dir / "invoice.db"};

    json send(const std::string& op, const json& args) {
        return json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
    }
    // Reads the file back in binary mode, so zero bytes and high bytes are kept as they are.
    std::string fileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(FileOperationsTest, TheCommandsWriteAndReadThroughTheBridge) {
    const std::string backup = dir / "backup.json";
    EXPECT_EQ(send("write_backup_file", {{"path", backup}, {"contents", "{\"app\":\"tallyvane\"}"}}),
              json::parse(R"({"ok":true,"result":null})"));
    EXPECT_EQ(send("read_backup_file", {{"path", backup}})["result"], "{\"app\":\"tallyvane\"}");

    const std::string workbook = dir / "items.xlsx";
    // Each number becomes one byte: 80 and 75 are "PK", followed by 0 and 255. The expected value
    // is a four-byte string, so its zero byte is not taken as a terminator.
    EXPECT_EQ(send("write_binary_file", {{"path", workbook}, {"contents", {80, 75, 0, 255}}})["ok"], true);
    EXPECT_EQ(fileBytes(workbook), std::string("PK\0\xff", 4));
    // The file commands leave the database alone, so no invoice.db appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "invoice.db"));
}

TEST_F(FileOperationsTest, TheOpenDatabaseIsNotOverwrittenAndKeepsWorking) {
    // Saving a setting first opens and creates the database, so the guarded paths name a live
    // file.
    const auto saved = send("saveSetting", {{"field", "theme"}, {"value", "dark"}});
    ASSERT_EQ(saved["ok"], true) << saved.dump();
    const std::string live = dir / "invoice.db";
    // Each of the three paths is refused by both writers, and the backup writer's text names the
    // path.
    for (const std::string& path : {live, live + "-wal", live + "-shm"}) {
        EXPECT_EQ(send("write_backup_file", {{"path", path}, {"contents", "{}"}})["error"],
                  "Could not write " + path + ": this is the open database of Tallyvane; choose another file");
        EXPECT_EQ(send("write_binary_file", {{"path", path}, {"contents", {1}}})["ok"], false);
    }
    // Settings still read back and save after the refused writes, so the database was left intact.
    EXPECT_EQ(send("loadSettings", json::object())["result"]["theme"], "dark");
    EXPECT_EQ(send("saveSetting", {{"field", "theme"}, {"value", "light"}})["ok"], true);
}

TEST_F(FileOperationsTest, AFailureReachesTheInterfaceAsTheCommandsText) {
    const std::string path = dir / "no-such-folder" / "backup.json";
    EXPECT_EQ(send("read_backup_file", {{"path", path}}),
              (json{{"ok", false}, {"error", "Could not read " + path + ": No such file or directory (os error 2)"}}));
}

TEST_F(FileOperationsTest, BadArgumentsAreRejectedBeforeAnyFileIsCreatedOrTruncated) {
    const std::string existing = dir / "existing.bin";
    std::ofstream(existing) << "original contents";
    const std::string fresh = dir / "fresh.bin";
    struct Case {
        const char* op;
        json args;
        const char* error;
    } cases[] = {
        {"write_binary_file", {{"contents", {1, 256}}}, "Invalid argument 'contents[1]': expected a byte value from 0 to 255"},
        {"write_binary_file", {{"contents", {-1}}}, "Invalid argument 'contents[0]': expected a byte value from 0 to 255"},
        {"write_binary_file", {{"contents", {1.5}}}, "Invalid argument 'contents[0]': expected a byte value from 0 to 255"},
        {"write_binary_file", {{"contents", {"7"}}}, "Invalid argument 'contents[0]': expected a byte value from 0 to 255"},
        {"write_binary_file", {{"contents", "AAEC"}}, "Invalid argument 'contents': expected a list"},
        {"write_binary_file", json::object(), "Missing argument 'contents' (a list)"},
        {"write_backup_file", {{"contents", 12}}, "Invalid argument 'contents': expected a text"},
        {"write_backup_file", json::object(), "Missing argument 'contents' (a text)"},
    };
    // Every case runs against both an existing file and a fresh path, so refusal must come before
    // any file is opened. The existing file keeps its contents and the fresh one is never created.
    for (const std::string& path : {existing, fresh}) {
        for (auto c : cases) {
            // c is a copy, so setting its path leaves the case table unchanged for the next round.
            c.args["path"] = path;
            EXPECT_EQ(send(c.op, c.args), (json{{"ok", false}, {"error", c.error}})) << c.op << " " << c.args.dump();
        }
    }
    EXPECT_EQ(send("write_backup_file", {{"path", 5}, {"contents", "x"}})["error"], "Invalid argument 'path': expected a text");
    EXPECT_EQ(send("read_backup_file", json::object())["error"], "Missing argument 'path' (a text)");
    EXPECT_EQ(fileBytes(existing), "original contents");
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

}  // namespace
}  // namespace tallyvane
