#include "browser/http_server.h"

#include <utility>  // before Asio, whose coroutine support uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <boost/beast/http/file_body.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>

#include "api/bridge.h"
#include "api/dispatcher.h"
#include "browser/request_access.h"
#include "content_policy.h"
#include "embedded_files.h"

namespace tallyvane {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

class Session;

// Files the page sends for the core to read by path (a backup to restore,
// items to import): streamed to a private folder, so their size is bounded
// by the disk, not by memory. Only the latest is kept; the folder, made at
// the first upload, goes with the server.
class Uploads {
public:
    Uploads() = default;
    ~Uploads() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    Uploads(const Uploads&) = delete;
    Uploads& operator=(const Uploads&) = delete;

    // A fresh path for the next upload, the previous one removed; empty when
    // the folder could not be made.
    std::string next() {
        if (folder_.empty()) {
            std::error_code unknown;
            std::string pattern = (std::filesystem::temp_directory_path(unknown) / "tallyvane-uploads-XXXXXX").string();
            if (unknown || !::mkdtemp(pattern.data())) return {};
            folder_ = pattern;
        }
        std::error_code ignored;
        if (!latest_.empty()) std::filesystem::remove(latest_, ignored);
        latest_ = folder_ / ("upload-" + std::to_string(++count_));
        return latest_.string();
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path latest_;
    std::uint64_t count_ = 0;
};

struct ServerState {
    Dispatcher& dispatcher;
    std::string token;
    HttpLimits limits;
    std::string origin;  // "127.0.0.1:PORT", the only Host accepted
    // Sessions waiting for a request head, oldest first, each with the turn
    // it was waiting in (a session waits again for every request it keeps
    // its connection for).
    std::deque<std::pair<std::weak_ptr<Session>, std::uint64_t>> waiting;
    Uploads uploads;

    void makeRoomForOneMore();
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ServerState& state) : stream_(std::move(socket)), state_(state) {}

    void readHead() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(state_.limits.headBytes));
        // The larger of the two limits: which one applies is known once the
        // head names its target.
        parser_->body_limit(std::max(state_.limits.bodyBytes, state_.limits.uploadBytes));
        state_.makeRoomForOneMore();
        waitingTurn_ = ++turns_;
        state_.waiting.emplace_back(weak_from_this(), waitingTurn_);
        stream_.expires_after(state_.limits.headDeadline);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    bool waitingInTurn(std::uint64_t turn) const { return waitingTurn_ == turn; }

    void drop() {
        waitingTurn_ = 0;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

private:
    const http::request<http::string_body>& request() const { return parser_->get(); }

    void onHead(beast::error_code ec) {
        waitingTurn_ = 0;
        version_ = request().version() ? request().version() : 11;
        keepAlive_ = request().keep_alive();
        if (ec == http::error::header_limit)
            return answer(http::status::request_header_fields_too_large, "The request head is too large", true);
        // The declared body is too large: refused before any of it is read.
        if (ec == http::error::body_limit) {
            if (!authorised()) return refuseStranger();
            return refuseLarger(std::max(state_.limits.bodyBytes, state_.limits.uploadBytes));
        }
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
            ec == net::error::connection_reset || ec == net::error::eof)
            return drop();
        if (ec) return answer(http::status::bad_request, "Bad request", true);
        stream_.expires_never();
        route();
    }

    bool authorised() const {
        const auto& req = request();
        const std::string_view auth = view(req[http::field::authorization]);
        return sameToken(cookieValue(view(req[http::field::cookie]), tokenCookieName), state_.token) ||
               (auth.starts_with("Bearer ") && sameToken(auth.substr(7), state_.token));
    }

    void refuseStranger() {
        answer(http::status::forbidden, "Forbidden: open the address Tallyvane printed, with its token", true);
    }

    void route() {
        const auto& req = request();
        // A page on another site that resolves its own name to 127.0.0.1
        // (DNS rebinding) still sends its own Host: refuse it.
        if (view(req[http::field::host]) != state_.origin)
            return answer(http::status::forbidden, "Forbidden: unexpected Host", true);
        const std::string_view target = view(req.target());
        const std::string path(targetPath(target));
        if (req.method() == http::verb::get) {
            const std::string given = queryValue(target, "token");
            if (!given.empty() && sameToken(given, state_.token)) return redirectWithCookie(path);
        }
        if (!authorised()) return refuseStranger();
        if (req.method() == http::verb::get) return serveFile(path == "/" ? "/index.html" : path);
        if (req.method() == http::verb::post && path == "/bridge") return readBridgeBody();
        if (req.method() == http::verb::post && path == "/upload") return readUpload();
        answer(http::status::not_found, "Not found", true);
    }

    void redirectWithCookie(const std::string& path) {
        prepare(http::status::found, "", "text/plain", false);
        response_->set(http::field::location, path);
        response_->set(http::field::set_cookie,
                       std::string(tokenCookieName) + "=" + state_.token + "; Path=/; HttpOnly; SameSite=Strict");
        write();
    }

    void serveFile(const std::string& path) {
        const EmbeddedFile* file = findEmbeddedFile(path);
        if (!file) return answer(http::status::not_found, "Not found", false);
        answer(http::status::ok, decompress(*file), false, std::string(contentType(path)));
    }

    void refuseLarger(std::uint64_t limit) {
        answer(http::status::payload_too_large,
               Bridge::failure("The request is larger than the limit of " + std::to_string(limit / (1024 * 1024)) +
                               " MB"),
               true, "application/json");
    }

    void readBridgeBody() {
        if (!view(request()[http::field::content_type]).starts_with("application/json"))
            return answer(http::status::unsupported_media_type,
                          Bridge::failure("The request must be sent as application/json"), true, "application/json");
        const auto declared = parser_->content_length();
        if (declared && *declared > state_.limits.bodyBytes) return refuseLarger(state_.limits.bodyBytes);
        parser_->body_limit(state_.limits.bodyBytes);  // a chunked body, as it grows
        stream_.expires_after(state_.limits.bodyDeadline);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    // The body goes to a file as it arrives; the answer names the file, for
    // the operation that reads it (`openBackup`, `restoreBackup`, `importItems`).
    void readUpload() {
        const std::string path = state_.uploads.next();
        upload_.emplace(std::move(*parser_));
        beast::error_code ec;
        if (!path.empty()) upload_->get().body().open(path.c_str(), beast::file_mode::write_new, ec);
        if (path.empty() || ec)
            return answer(http::status::internal_server_error,
                          Bridge::failure("Could not keep the file sent: " + (ec ? ec.message() : "no temporary folder")),
                          true, "application/json");
        stream_.expires_after(state_.limits.uploadDeadline);
        http::async_read(stream_, buffer_, *upload_, [self = shared_from_this(), path](beast::error_code ec, std::size_t) {
            self->upload_.reset();  // closes the file
            if (ec == http::error::body_limit) return self->refuseLarger(self->state_.limits.uploadBytes);
            if (ec) return self->drop();
            self->stream_.expires_never();
            self->answer(http::status::ok, Bridge::success(nlohmann::json{{"path", path}}.dump()), false, "application/json");
        });
    }

    void onBody(beast::error_code ec) {
        if (ec == http::error::body_limit) return refuseLarger(state_.limits.bodyBytes);
        if (ec) return drop();
        stream_.expires_never();
        state_.dispatcher.post(std::move(parser_->get().body()), [self = shared_from_this()](std::string reply) {
            auto executor = self->stream_.get_executor();
            net::post(executor, [self = std::move(self), reply = std::move(reply)]() mutable {
                self->answer(http::status::ok, std::move(reply), false, "application/json");
            });
        });
    }

    void prepare(http::status status, std::string body, const std::string& type, bool close) {
        response_.emplace(status, version_);
        response_->set(http::field::content_type, type);
        response_->set("X-Content-Type-Options", "nosniff");
        response_->set(http::field::cache_control, "no-store");
        response_->set("Content-Security-Policy", contentSecurityPolicy);
        response_->keep_alive(!close && keepAlive_);
        response_->body() = std::move(body);
        response_->prepare_payload();
    }

    // A response; `close` ends the connection after it, as every refusal
    // does (the body of a refused request stays unread).
    void answer(http::status status, std::string body, bool close, const std::string& type = "text/plain") {
        prepare(status, std::move(body), type, close);
        write();
    }

    void write() {
        stream_.expires_after(state_.limits.bodyDeadline);
        http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec || !self->response_->keep_alive()) return self->drop();
            self->response_.reset();
            self->readHead();
        });
    }

    beast::tcp_stream stream_;
    ServerState& state_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::request_parser<http::file_body>> upload_;
    std::optional<http::response<http::string_body>> response_;
    unsigned version_ = 11;
    bool keepAlive_ = false;
    std::uint64_t turns_ = 0;
    std::uint64_t waitingTurn_ = 0;  // 0: not waiting for a head
};

void ServerState::makeRoomForOneMore() {
    std::erase_if(waiting, [](const auto& entry) {
        const auto session = entry.first.lock();
        return !session || !session->waitingInTurn(entry.second);
    });
    while (!waiting.empty() && waiting.size() >= limits.waitingHeads) {
        if (const auto oldest = waiting.front().first.lock()) oldest->drop();
        waiting.pop_front();
    }
}

}  // namespace

struct HttpServer::Impl {
    net::io_context io{1};
    net::signal_set stopSignals{io, SIGINT, SIGTERM};
    tcp::acceptor acceptor{io};
    net::steady_timer acceptAgain{io};
    // After the event loop: its workers finish and join before the loop their
    // answers are posted to goes away.
    Dispatcher dispatcher;
    ServerState state;

    Impl(Bridge& bridge, std::string token, HttpLimits limits)
        : dispatcher(bridge), state{dispatcher, std::move(token), limits, {}, {}, {}} {
        dispatcher.openDatabase();  // while the browser starts and loads the interface
    }

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted) return;
            if (ec) {
                // Out of file descriptors, say: try again shortly rather than spin.
                acceptAgain.expires_after(std::chrono::milliseconds(100));
                acceptAgain.async_wait([this](beast::error_code waited) {
                    if (!waited) accept();
                });
                return;
            }
            std::make_shared<Session>(std::move(socket), state)->readHead();
            accept();
        });
    }
};

HttpServer::HttpServer(Bridge& bridge, std::string token, HttpLimits limits)
    : impl_(std::make_unique<Impl>(bridge, std::move(token), limits)) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind(int port) {
    beast::error_code ec;
    const tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return 0;
    const int bound = acceptor.local_endpoint().port();
    impl_->state.origin = "127.0.0.1:" + std::to_string(bound);
    return bound;
}

void HttpServer::run() {
    impl_->stopSignals.async_wait([this](beast::error_code, int) {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->io.stop();
    });
    impl_->accept();
    impl_->io.run();
}

}  // namespace tallyvane
