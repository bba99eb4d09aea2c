#pragma once
// Runs `tallyvane --serve` on a free port with a fixed token and a private
// configuration folder, and stops it with SIGTERM (or another signal).
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tallyvane::test {

class ServedApp {
public:
    explicit ServedApp(const std::filesystem::path& configHome, std::string token = "test-token");
    ~ServedApp();  // SIGTERM, then waits
    ServedApp(const ServedApp&) = delete;
    ServedApp& operator=(const ServedApp&) = delete;

    int port() const { return port_; }
    const std::string& token() const { return token_; }
    const std::string& firstLine() const { return firstLine_; }
    // Sends `signal` and returns the exit status.
    int stop(int signal = SIGTERM);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string token_;
    std::string firstLine_;
};

}  // namespace tallyvane::test
