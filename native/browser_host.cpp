#include "browser_host.h"

#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <random>
#include <thread>

#include "api/bridge.h"
#include "api/worker.h"
#include "embedded_files.h"
#include "storage/connection.h"

extern char** environ;

namespace tallyvane {
namespace {

constexpr const char* cookieName = "tallyvane_token";

int stopPipe[2] = {-1, -1};  // written by the stop signals' handler

std::string randomToken() {
    std::random_device device;  // getrandom(2) on Linux
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = device() & 0xff;
        token += hex[byte >> 4];
        token += hex[byte & 15];
    }
    return token;
}

// Constant-time comparison, so the token cannot be guessed byte by byte.
bool sameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string cookieToken(const httplib::Request& req) {
    const std::string cookies = req.get_header_value("Cookie");
    const std::string key = std::string(cookieName) + "=";
    std::size_t pos = 0;
    while (pos < cookies.size()) {
        while (pos < cookies.size() && (cookies[pos] == ' ' || cookies[pos] == ';')) ++pos;
        const auto end = cookies.find(';', pos);
        const std::string part = cookies.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part.starts_with(key)) return part.substr(key.size());
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return {};
}

std::string bearerToken(const httplib::Request& req) {
    const std::string auth = req.get_header_value("Authorization");
    return auth.starts_with("Bearer ") ? auth.substr(7) : std::string();
}

// Hands the address to the desktop's opener. Its own messages (a chain of
// "not found" lines where no browser is installed) are kept out of the
// terminal; a failure is told in one line instead.
void openInBrowser(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t pid;
    const bool started = posix_spawnp(&pid, "xdg-open", &quiet, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    auto tellFailure = [] { std::cerr << "No web browser could be opened: open the address above in one." << std::endl; };
    if (!started) {
        tellFailure();
        return;
    }
    std::thread([pid, tellFailure] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) tellFailure();
    }).detach();
}

}  // namespace

int runBrowserHost(const Options& options) {
    // A stop signal only writes to a pipe; one thread reads it and stops
    // the server outside the handler. (Blocking the signals for sigwait is
    // not enough: libraries start threads of their own before main, and a
    // signal delivered to one of those would end the process.)
    if (pipe2(stopPipe, O_CLOEXEC) != 0) {
        std::cerr << "error while running Tallyvane: cannot create a pipe\n";
        return 1;
    }
    struct sigaction onStop {};
    onStop.sa_handler = [](int) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = write(stopPipe[1], &byte, 1);
        errno = saved;
    };
    sigemptyset(&onStop.sa_mask);
    onStop.sa_flags = SA_RESTART;
    sigaction(SIGINT, &onStop, nullptr);
    sigaction(SIGTERM, &onStop, nullptr);

    const std::string token = options.token.empty() ? randomToken() : options.token;
    Bridge bridge("browser", defaultDatabasePath());
    Worker worker;
    httplib::Server server;
    // Idle keep-alive connections hold a server thread until they time out,
    // and stopping waits for them: keep that wait short.
    server.set_keep_alive_timeout(1);

    const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) {
        std::cerr << "error while running Tallyvane: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    const std::string origin = "127.0.0.1:" + std::to_string(port);

    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-store");
        // A page on another site that resolves its own name to 127.0.0.1
        // (DNS rebinding) still sends its own Host: refuse it.
        if (req.get_header_value("Host") != origin) {
            res.status = 403;
            res.set_content("Forbidden: unexpected Host", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method == "GET" && req.has_param("token") && sameToken(req.get_param_value("token"), token)) {
            res.set_header("Set-Cookie", std::string(cookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict");
            res.set_redirect(req.path);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!sameToken(cookieToken(req), token) && !sameToken(bearerToken(req), token)) {
            res.status = 403;
            res.set_content("Forbidden: open the address Tallyvane printed, with its token", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Post("/bridge", [&](const httplib::Request& req, httplib::Response& res) {
        if (!req.get_header_value("Content-Type").starts_with("application/json")) {
            res.status = 415;
            res.set_content(Bridge::failure("The request must be sent as application/json"), "application/json");
            return;
        }
        std::promise<std::string> reply;
        auto answer = reply.get_future();
        worker.post([&bridge, &reply, body = req.body] { reply.set_value(bridge.handle(body)); });
        res.set_content(answer.get(), "application/json");
    });

    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.path == "/" ? "/index.html" : req.path;
        const EmbeddedFile* file = findEmbeddedFile(path);
        if (!file) {
            res.status = 404;
            res.set_content("Not found", "text/plain");
            return;
        }
        res.set_content(decompress(*file), std::string(contentType(path)));
    });

    std::atomic<bool> listenReturned{false};
    std::thread stopper([&] {
        char byte;
        while (read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        // A signal may arrive before the server has started listening, when
        // stop() would be a no-op: wait for it to run, then stop it.
        while (!server.is_running() && !listenReturned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
    });

    const std::string url = "http://" + origin + "/?token=" + token;
    std::cout << "Tallyvane is serving at " << url << std::endl;
    if (options.openBrowser) openInBrowser(url);

    const bool ok = server.listen_after_bind();
    listenReturned = true;
    // Wake the signal thread if the server ended on its own.
    if (!ok) {
        const char byte = 0;
        [[maybe_unused]] const auto written = write(stopPipe[1], &byte, 1);
    }
    stopper.join();
    return ok ? 0 : 1;
}

}  // namespace tallyvane
