#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <fstream>

#include "embedded_files.h"
#include "support/served_app.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

class BrowserHostTest : public ::testing::Test {
protected:
    test::TempDir config;
    test::ServedApp app{config.path()};
    httplib::Client client{"127.0.0.1", app.port()};

    httplib::Headers authorised() const { return {{"Authorization", "Bearer " + app.token()}}; }
    httplib::Result bridge(const std::string& body, httplib::Headers headers) {
        return client.Post("/bridge", headers, body, "application/json");
    }
};

TEST_F(BrowserHostTest, PrintsTheOneLineWithAddressAndToken) {
    EXPECT_EQ(app.firstLine(),
              "Tallyvane is serving at http://127.0.0.1:" + std::to_string(app.port()) + "/?token=test-token\n");
}

TEST_F(BrowserHostTest, ServesEveryEmbeddedFileDecompressedWithItsContentType) {
    for (const auto& file : embeddedFiles()) {
        const auto res = client.Get(std::string(file.path), authorised());
        ASSERT_TRUE(res) << file.path;
        EXPECT_EQ(res->status, 200) << file.path;
        EXPECT_EQ(res->body, decompress(file)) << file.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), contentType(file.path)) << file.path;
    }
    EXPECT_EQ(client.Get("/assets/missing.js", authorised())->status, 404);
    EXPECT_EQ(client.Get("/", authorised())->body, decompress(*findEmbeddedFile("/index.html")));
}

TEST_F(BrowserHostTest, TheTokenInTheAddressBecomesAStrictHttpOnlyCookie) {
    const auto res = client.Get("/?token=test-token");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302);
    const std::string cookie = res->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("tallyvane_token=test-token"), std::string::npos);
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(client.Get("/index.html", {{"Cookie", "tallyvane_token=test-token"}})->status, 200);
}

TEST_F(BrowserHostTest, RefusesRequestsWithoutTheTokenOrFromAnotherHost) {
    EXPECT_EQ(client.Get("/")->status, 403);
    EXPECT_EQ(client.Get("/?token=wrong")->status, 403);
    EXPECT_EQ(bridge(R"({"op":"loadSettings"})", {})->status, 403);
    EXPECT_EQ(bridge(R"({"op":"loadSettings"})", {{"Authorization", "Bearer wrong"}})->status, 403);
    auto headers = authorised();
    headers.emplace("Host", "evil.example:" + std::to_string(app.port()));
    EXPECT_EQ(bridge(R"({"op":"loadSettings"})", headers)->status, 403);
    EXPECT_FALSE(std::filesystem::exists(config / "com.tallyvane.app" / "invoice.db"));
}

TEST_F(BrowserHostTest, TheBridgeAnswersOperationsAndExplainsMalformedBodies) {
    const auto settings = bridge(R"({"op":"loadSettings"})", authorised());
    ASSERT_EQ(settings->status, 200);
    const json reply = json::parse(settings->body);
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["result"].size(), 27u);

    const auto malformed = bridge("{op:", authorised());
    const json failure = json::parse(malformed->body);
    EXPECT_EQ(failure["ok"], false);
    EXPECT_TRUE(failure["error"].get<std::string>().starts_with("The request is not valid JSON"));

    const auto form = client.Post("/bridge", authorised(), "op=loadSettings", "application/x-www-form-urlencoded");
    EXPECT_EQ(form->status, 415);
}

TEST_F(BrowserHostTest, EndsCleanlyOnSigterm) {
    const int status = app.stop();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BrowserHost, AnUnusableDataFolderIsReportedThroughTheBridge) {
    test::TempDir dir;
    const auto notAFolder = dir / "file";
    std::ofstream(notAFolder) << "x";
    test::ServedApp app(notAFolder);
    httplib::Client client("127.0.0.1", app.port());
    const auto res = client.Post("/bridge", {{"Authorization", "Bearer test-token"}}, R"({"op":"loadSettings"})",
                                 "application/json");
    const json reply = json::parse(res->body);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("Could not create"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane
