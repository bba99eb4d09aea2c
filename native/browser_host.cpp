/*
 * Starts the browser host: settles the session token, binds the loopback server, prints the
 * address carrying the token and may launch a browser on it before serving. The token is 64
 * lowercase hex characters from std::random_device unless the options give one.
 */
#include "browser_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>
#include <thread>

#include "api/bridge.h"
#include "browser/http_server.h"
#include "storage/connection.h"

extern char** environ;

namespace tallyvane {
namespace {

std::string randomToken() {
    std::random_device device;  // getrandom(2) on Linux
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) {
        // Only the low 8 bits of each draw are used; 0xa7 becomes "a7", so 32 draws give 64
        // characters.
        const unsigned byte = device() & 0xff;
        token += hex[byte >> 4];
        token += hex[byte & 15];
    }
    return token;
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
    // The thread reaps the child and reports a nonzero exit or a death by signal; detached, it
    // never delays serving.
    std::thread([pid, tellFailure] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) tellFailure();
    }).detach();
}

}  // namespace

int runBrowserHost(const Options& options) {
    const std::string token = options.token.empty() ? randomToken() : options.token;
    Bridge bridge("browser", defaultDatabasePath());
    HttpServer server(bridge, token);
    const int port = server.bind(options.port);
    // bind returns 0 when any step of opening the listener fails.
    if (port == 0) {
        std::cerr << "error while running Tallyvane: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/?token=" + token;
    std::cout << "Tallyvane is serving at " << url << std::endl;
    if (options.openBrowser) openInBrowser(url);
    server.run();
    return 0;
}

}  // namespace tallyvane
