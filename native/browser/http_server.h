#pragma once
// The loopback HTTP server of the browser host: the embedded interface files,
// POST /bridge and POST /upload (a file streamed to disk for the core to read
// by path), for holders of the session token only.
//
// It reads every connection on one event thread, so a connection that sends
// slowly costs a socket, never a thread: the interface's own requests are
// answered however many strangers trickle. A request head has a deadline and
// a size cap; a body is read only for a request that carries the token and
// declares a size within the cap. When too many heads are waiting, the one
// waiting longest is dropped, so a new connection always gets its turn.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tallyvane {

class Bridge;

struct HttpLimits {
    std::size_t headBytes = 16 * 1024;  // request line and headers
    std::chrono::seconds headDeadline{10};
    std::uint64_t bodyBytes = 256ull * 1024 * 1024;  // a bridge request
    std::chrono::seconds bodyDeadline{120};
    // A file sent for the core to read (POST /upload): a backup of a million
    // records is several hundred MB, so only the disk bounds it in practice.
    std::uint64_t uploadBytes = 64ull * 1024 * 1024 * 1024;
    std::chrono::seconds uploadDeadline{3600};
    std::size_t waitingHeads = 64;
};

class HttpServer {
public:
    // Answers bridge requests through `bridge`, one database operation at a time.
    HttpServer(Bridge& bridge, std::string token, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port (0: any free port); the port, or 0 when it cannot.
    int bind(int port);
    // Serves until SIGINT or SIGTERM.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tallyvane
