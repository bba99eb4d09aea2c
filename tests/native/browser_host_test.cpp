/*
 * Tests the browser host. test::ServedApp runs the app with a temporary config folder and the
 * token test-token, and httplib requests on the loopback port check file serving, headers, the
 * token as bearer header, query or cookie, and the /bridge and /upload endpoints. RawConnection
 * writes raw bytes for slow, endless or oversized requests that an HTTP client would not send. The
 * HttpServer tests build the server in process, bind it to a free port, run it on a thread and end
 * it by raising SIGTERM.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "api/bridge.h"
#include "browser/http_server.h"
#include "embedded_files.h"
#include "support/served_app.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

class BrowserHostTest : public ::testing::Test {
protected:
    // Declaration order matters: app needs the folder and client needs app's port, so each is
    // built after what it uses.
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

// Every embedded file is served decompressed at its own path with contentType's type, and "/"
// serves index.html.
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

TEST_F(BrowserHostTest, ThePageMayLoadNothingFromElsewhere) {
    const auto page = client.Get("/", authorised());
    ASSERT_TRUE(page);
    const std::string policy = page->get_header_value("Content-Security-Policy");
    // "script-src 'self';" includes the semicolon, so no other script source may follow 'self'; no
    // "http" anywhere means no outside origin is named.
    for (const char* directive : {"default-src 'self'", "img-src 'self' data: blob:", "script-src 'self';",
                                  "connect-src 'self'", "object-src 'none'", "frame-ancestors 'none'"})
        EXPECT_NE(policy.find(directive), std::string::npos) << directive << " in " << policy;
    EXPECT_EQ(policy.find("http"), std::string::npos) << policy;
}

TEST_F(BrowserHostTest, RepliesUncompressedEvenToABrowserThatAcceptsCompression) {
    // Compressing on a loopback connection only costs time: seconds for a long list.
    auto headers = authorised();
    headers.emplace("Accept-Encoding", "gzip, deflate, br, zstd");
    const auto page = client.Get("/index.html", headers);
    const auto answer = bridge(R"({"op":"loadSettings"})", headers);
    for (const auto* res : {&page, &answer}) {
        ASSERT_TRUE(*res);
        EXPECT_EQ((*res)->status, 200);
        EXPECT_EQ((*res)->get_header_value("Content-Encoding"), "");
        // A Content-Length equal to the body's size shows the body went out whole and
        // uncompressed.
        EXPECT_EQ((*res)->get_header_value("Content-Length"), std::to_string((*res)->body.size()));
    }
    EXPECT_EQ(page->body, decompress(*findEmbeddedFile("/index.html")));
}

// The token in the query earns a 302 with a cookie; the cookie alone then authorises later
// requests.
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
    const std::string change = R"({"op":"saveSetting","args":{"field":"language","value":"ar"}})";
    EXPECT_EQ(bridge(change, {})->status, 403);
    EXPECT_EQ(bridge(change, {{"Authorization", "Bearer wrong"}})->status, 403);
    auto headers = authorised();
    // The right token with a foreign Host header is refused too.
    headers.emplace("Host", "evil.example:" + std::to_string(app.port()));
    EXPECT_EQ(bridge(change, headers)->status, 403);
    // None of them reached the core.
    const auto settings = bridge(R"({"op":"loadSettings"})", authorised());
    ASSERT_TRUE(settings);
    EXPECT_EQ(json::parse(settings->body)["result"]["language"], "en");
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

// A plain TCP connection to the served app, for requests no HTTP client sends.
class RawConnection {
public:
    // Connects to the loopback port on construction; SOCK_CLOEXEC keeps the descriptor out of
    // child processes the tests start.
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const timeval patience{120, 0};  // a failing server is reported, not waited for forever
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    }
    ~RawConnection() { close(fd_); }
    // The loop is needed because send may take only part of the bytes. MSG_NOSIGNAL turns a closed
    // peer into an error instead of a SIGPIPE that ends the test, and the first failed or empty
    // send returns false.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Sends `chunk` again and again up to `limit` bytes; the bytes sent
    // before the server stopped taking them.
    std::size_t sendUntilRefused(const std::string& chunk, std::size_t limit) {
        // Only whole chunks are counted: a chunk that fails part way adds nothing, so the result
        // may lag the bytes taken by up to one chunk.
        std::size_t sent = 0;
        while (sent < limit && send(chunk)) sent += chunk.size();
        return sent;
    }
    // Whether the server has closed the connection, after waiting up to `patience` for it.
    bool closedWithin(std::chrono::milliseconds patience) {
        pollfd ready{fd_, POLLIN, 0};
        // Not readable within the wait means still open. MSG_PEEK leaves any byte in place; recv
        // gives 0 at an orderly close and a negative value on error, both counted as closed, while
        // waiting data means open.
        if (poll(&ready, 1, static_cast<int>(patience.count())) <= 0) return false;
        char byte;
        return recv(fd_, &byte, 1, MSG_PEEK) <= 0;
    }
    // What the server sends until it closes the connection.
    std::string readAll() {
        // Reading ends when the server closes, on an error, or after the 120 s receive timeout.
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = recv(fd_, buffer, sizeof buffer, 0)) > 0) all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    int fd_;
};

TEST_F(BrowserHostTest, StrangersSendingSlowlyCannotKeepTheInterfaceWaiting) {
    std::vector<std::unique_ptr<RawConnection>> strangers;
    // Each of 100 connections sends a head without the blank line that ends it; the authorised
    // request after them must still get 200.
    for (int i = 0; i < 100; ++i) {
        strangers.push_back(std::make_unique<RawConnection>(app.port()));
        strangers.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: 1\r\n");
    }
    const auto res = bridge(R"({"op":"appVersion"})", authorised());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(BrowserHostTest, OversizedHeadsAndBodiesAreRefusedAsTheyArrive) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(app.port()) + "\r\n";
    {  // an endless request line stops being read
        RawConnection line(app.port());
        // Each chunk is "GET /" and 65,536 letters with no line end, so the request line never
        // ends; the server must stop taking bytes before 64 MiB of the 256 MiB offered.
        EXPECT_LT(line.sendUntilRefused("GET /" + std::string(64 * 1024, 'a'), 256u * 1024 * 1024), 64u * 1024 * 1024);
    }
    {  // a body without the token is never read
        RawConnection stranger(app.port());
        // Only the head is sent: the 403 must come without the 300,000,000 declared bytes, and
        // readAll waits until the server closes.
        stranger.send("POST /bridge HTTP/1.1\r\n" + host +
                      "Content-Type: application/json\r\nContent-Length: 300000000\r\n\r\n");
        EXPECT_TRUE(stranger.readAll().starts_with("HTTP/1.1 403"));
    }
    {  // nor a body larger than the limit, token or not
        // With the token, the same declared length, above 256 MB, earns a 413 naming the limit
        // before any body is sent.
        RawConnection large(app.port());
        large.send("POST /bridge HTTP/1.1\r\n" + host + "Authorization: Bearer test-token\r\n"
                   "Content-Type: application/json\r\nContent-Length: 300000000\r\n\r\n");
        const std::string answer = large.readAll();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer;
        EXPECT_NE(answer.find("The request is larger than the limit of 256 MB"), std::string::npos) << answer;
    }
    EXPECT_EQ(bridge(R"({"op":"appVersion"})", authorised())->status, 200);
}

TEST(HttpServer, AHeadSentLineByLineIsDroppedAtItsDeadlineWhileOthersAreServed) {
    test::TempDir dir;
    Bridge bridge("browser", dir / "invoice.db");
    HttpServer server(bridge, "t", HttpLimits{.headDeadline = std::chrono::seconds(2)});
    // Port 0 lets the system choose, and bind returns the chosen port.
    const int port = server.bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.run(); });

    RawConnection slow(port);
    slow.send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n");
    // A header line every half second keeps the connection busy but never
    // finishes the head: only a deadline for the whole head ends it.
    bool dropped = false;
    // One header line is sent every half second, for up to 600 lines or 300 s. With the 2 s
    // deadline, the drop should come within a few lines, seen as a failed send or a close.
    for (int line = 0; line < 600 && !dropped; ++line)
        dropped = !slow.send("X-Slow: 1\r\n") || slow.closedWithin(std::chrono::milliseconds(500));
    EXPECT_TRUE(dropped);

    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/bridge", {{"Authorization", "Bearer t"}}, R"({"op":"appVersion"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    ::raise(SIGTERM);  // run() ends on SIGTERM, as the served app does
    serving.join();
}

TEST(HttpServer, AFileSentToUploadIsStreamedToDiskBeyondTheRequestLimitAndReadByTheCoreByPath) {
    test::TempDir dir;
    Bridge bridge("browser", dir / "invoice.db");
    // Bridge bodies are limited to 1 MiB here, while /upload is not held to it.
    HttpServer server(bridge, "t", HttpLimits{.bodyBytes = 1024 * 1024});
    const int port = server.bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.run(); });
    httplib::Client client("127.0.0.1", port);
    const httplib::Headers token{{"Authorization", "Bearer t"}};

    // The backup is taken straight from the bridge, without HTTP.
    const std::string backup = json::parse(bridge.handle(R"({"op":"exportBackup"})"))["result"]["text"];
    // Three times the bridge's limit: spaces after the backup's JSON keep it a backup.
    const std::string large = backup + std::string(3 * 1024 * 1024, ' ');
    EXPECT_EQ(client.Post("/upload", "x", "application/octet-stream")->status, 403);
    const auto sent = client.Post("/upload", token, large, "application/octet-stream");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 200) << sent->body;
    const std::string path = json::parse(sent->body)["result"]["path"];
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), large);
    const auto opened = client.Post("/bridge", token, json{{"op", "openBackup"}, {"args", {{"path", path}}}}.dump(),
                                    "application/json");
    // openBackup reads the uploaded file by the path /upload returned.
    EXPECT_EQ(json::parse(opened->body)["ok"], true) << opened->body;
    // The next upload replaces it; the bridge keeps its own limit.
    EXPECT_EQ(client.Post("/upload", token, "x", "application/octet-stream")->status, 200);
    EXPECT_FALSE(std::filesystem::exists(path));
    RawConnection oversized(port);
    // 2,000,000 declared bytes exceed the 1,048,576-byte bridge limit, so /bridge refuses a size
    // that /upload took.
    oversized.send("POST /bridge HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                   "\r\nAuthorization: Bearer t\r\nContent-Type: application/json\r\nContent-Length: 2000000\r\n\r\n");
    EXPECT_TRUE(oversized.readAll().starts_with("HTTP/1.1 413"));
    ::raise(SIGTERM);
    serving.join();
}

TEST_F(BrowserHostTest, EndsCleanlyOnSigterm) {
    const int status = app.stop();
    // WIFEXITED means the process exited on its own rather than being killed by a signal, and
    // WEXITSTATUS gives its code, 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BrowserHost, AnUnusableDataFolderIsReportedThroughTheBridge) {
    test::TempDir dir;
    // A plain file sits where the data folder should be; the host still starts and serves, and the
    // failure surfaces as the bridge's error.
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
