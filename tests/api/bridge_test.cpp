/*
 * Drives Bridge with JSON request texts and checks the JSON replies, each carrying ok with either
 * result or error. Every fixture gets a fresh temporary folder, so the database file starts
 * absent. The Dispatcher tests post requests to a worker and wait on promises that the reply
 * callbacks fulfil.
 */
#include "api/bridge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <future>
#include <mutex>
#include <vector>

#include "api/dispatcher.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

class BridgeTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // dir is declared first and so is constructed before bridge, which places the database inside
    // the test's own folder. "browser" is what the host operation reports.
    Bridge bridge{"browser", dir / "invoice.db"};

    // Every reply must itself be valid JSON, since json::parse throws otherwise.
    json send(std::string_view request) { return json::parse(bridge.handle(request)); }
};

TEST_F(BridgeTest, AnswersNamedOperationsWithTheirResult) {
    EXPECT_EQ(send(R"({"op":"appVersion"})"), json::parse(R"({"ok":true,"result":"0.1.0"})"));
    EXPECT_EQ(send(R"({"op":"host","args":{}})")["result"], "browser");
}

TEST_F(BridgeTest, MalformedRequestsFailWithAClearText) {
    struct Case {
        const char* request;
        const char* error;
    } cases[] = {
        {"[1,2]", "The request is not a JSON object"},
        {R"({"args":{}})", "The request names no operation (\"op\" must be a text)"},
        {R"({"op":7})", "The request names no operation (\"op\" must be a text)"},
        {R"({"op":"appVersion","args":[]})", "The arguments of appVersion must be an object"},
        {R"({"op":"dropEverything"})", "Unknown operation: dropEverything"},
    };
    for (const auto& c : cases) {
        const json reply = send(c.request);
        EXPECT_EQ(reply["ok"], false) << c.request;
        EXPECT_EQ(reply["error"], c.error) << c.request;
    }
}

TEST_F(BridgeTest, UnparsableRequestsSayWhyTheyAreNotJson) {
    // 1e400 overflows a double. A number that is plain in form still makes the whole request
    // unreadable, instead of reaching the operation's argument checks.
    for (const char* request : {"not json", R"({"op":"loadSettings","args":{"x":1e400}})"}) {
        const json reply = send(request);
        EXPECT_EQ(reply["ok"], false) << request;
        EXPECT_TRUE(reply["error"].get<std::string>().starts_with("The request is not valid JSON: ")) << reply;
    }
}

TEST_F(BridgeTest, NestingIsBoundedWhileParsingRequestsAndStoredDesigns) {
    // nested(3) gives "[[[]]]": that many brackets opening, then as many closing.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    for (const char* op : {"appVersion", "noSuchOperation"}) {
        // The over-deep value sits inside args, so the request is refused as JSON before its
        // operation name is looked up, whether or not that operation exists. operationName gives
        // "" for such a text.
        const std::string request = std::string(R"({"op":")") + op + R"(","args":{"x":)" + nested(50000) + R"(,"y":1}})";
        EXPECT_EQ(send(request)["error"],
                  "The request is not valid JSON: The JSON text is nested more than 256 levels deep");
        EXPECT_EQ(Bridge::operationName(request), "");
    }
    // Just within the bound, the request is read and its argument refused by name.
    EXPECT_EQ(send(R"({"op":"appVersion","args":{"x":)" + nested(254) + "}}")["error"], "Unknown argument 'x'");
    // A design text is parsed with the same bound: too deep, it is broken JSON and gives the defaults.
    const json design = send(json{{"op", "parseStoredDesign"}, {"args", {{"text", nested(50000)}}}}.dump());
    EXPECT_EQ(design["result"], send(R"({"op":"defaultDesign"})")["result"]);
}

TEST_F(BridgeTest, PlatformOperationsDoNotOpenTheDatabase) {
    send(R"({"op":"appVersion"})");
    // appVersion needs no database, so the file is still absent afterwards. The first database
    // operation creates it.
    EXPECT_FALSE(std::filesystem::exists(dir / "invoice.db"));
    send(R"({"op":"listCompanies"})");
    EXPECT_TRUE(std::filesystem::exists(dir / "invoice.db"));
}

TEST_F(BridgeTest, UnicodeTextsSurviveTheRoundTrip) {
    const json reply = send(R"({"op":"parseStoredDesign","args":{"text":"{\"title\":\"\u00e9\"}"}})");
    EXPECT_EQ(reply["result"]["title"], "é");
}

// The host opens the database on the worker as it starts. An operation that
// does not need the file, posted after, finds it open and migrated; where it
// cannot be opened, the first operation that needs it says why.
TEST(DispatcherTest, OpensTheDatabaseAheadAndLeavesAFailureToTheFirstOperationThatNeedsIt) {
    test::TempDir dir;
    // A plain file stands where a folder is expected, so the second case's database path cannot be
    // created.
    std::ofstream(dir / "not-a-folder") << "x";
    struct Case {
        std::filesystem::path file;
        bool opens;
    } cases[] = {{dir / "invoice.db", true}, {dir / "not-a-folder" / "invoice.db", false}};
    for (const auto& c : cases) {
        Bridge bridge("desktop", c.file);
        Dispatcher dispatcher(bridge);
        dispatcher.openDatabase();
        // The callback refers to the local promise, so it must run before answer returns. get()
        // waits for exactly that.
        const auto answer = [&](std::string request) {
            std::promise<json> reply;
            dispatcher.post(std::move(request), [&](std::string text) { reply.set_value(json::parse(text)); });
            return reply.get_future().get();
        };
        // appVersion succeeds even where the database could not be opened. The opening failure
        // surfaces only at listCompanies. By then the file already exists in the first case, since
        // the worker opened it before reaching this request.
        EXPECT_EQ(answer(R"({"op":"appVersion"})")["ok"], true) << c.file;
        EXPECT_EQ(std::filesystem::exists(c.file), c.opens) << c.file;
        const json companies = answer(R"({"op":"listCompanies"})");
        EXPECT_EQ(companies["ok"], c.opens) << c.file;
        if (!c.opens) {
            EXPECT_NE(companies["error"].get<std::string>().find("Could not create"), std::string::npos);
        }
    }
}

TEST(DispatcherTest, AnItemFileIsReadBesideTheDatabasesOperationsNotBeforeThem) {
    test::TempDir dir;
    const auto items = dir / "items.csv";
    {
        std::ofstream file(items);
        file << "Description,Quantity,Unit Price\n";
        for (int i = 0; i < 500'000; ++i) file << "An item with a description of some length " << i << ",2,10.5\n";
    }
    Bridge bridge("browser", dir / "invoice.db");
    Dispatcher dispatcher(bridge);
    // Both callbacks push to answered, so the mutex keeps their pushes apart whichever thread runs
    // them.
    std::mutex mutex;
    std::vector<std::string> answered;
    std::promise<json> imported, listed;
    const auto request = [](const char* op, json args) { return json{{"op", op}, {"args", std::move(args)}}.dump(); };
    dispatcher.post(request("importItems", {{"companyId", 1}, {"fileName", "items.csv"}, {"path", items.string()}}),
                    [&](std::string text) {
                        std::lock_guard lock(mutex);
                        answered.push_back("importItems");
                        imported.set_value(json::parse(text));
                    });
    // Posted while the file is still being read: answered first.
    dispatcher.post(request("listCompanies", json::object()), [&](std::string text) {
        std::lock_guard lock(mutex);
        answered.push_back("listCompanies");
        listed.set_value(json::parse(text));
    });
    const json import = imported.get_future().get();
    EXPECT_EQ(listed.get_future().get()["ok"], true);
    ASSERT_EQ(import["ok"], true) << import.dump().substr(0, 300);
    EXPECT_EQ(import["result"]["items"].size(), 9'999u);  // the header is the first of the 10,000 rows read
    EXPECT_EQ(import["result"]["notices"], json::parse(R"([{"notice":"rowLimit","count":10000}])"));
    // Answers are recorded in completion order, so the database query finished while the import
    // was still reading.
    EXPECT_EQ(answered, (std::vector<std::string>{"listCompanies", "importItems"}));
    // The same operation through the bridge alone, and its argument checks across both stages.
    const json direct = json::parse(bridge.handle(request("importItems", {{"companyId", 1}, {"fileName", "items.csv"}, {"path", items.string()}, {"extra", 1}})));
    EXPECT_EQ(direct["ok"], false);
}

}  // namespace
}  // namespace tallyvane
