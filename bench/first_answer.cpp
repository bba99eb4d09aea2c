// Whole-program timing: from starting `tallyvane --serve` to the first answer
// of the bridge (loadSettings), on a fresh data folder and on an existing
// database; plus the executable's size and the embedded table's sizes.
// Usage: first_answer_bench [runs]
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double firstAnswerMs(const fs::path& configHome) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string env = "XDG_CONFIG_HOME=" + configHome.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("XDG_CONFIG_HOME=")) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    std::string exe = TALLYVANE_EXECUTABLE;
    const char* argv[] = {exe.c_str(), "--serve", "--port", "0", "--token", "bench", "--no-open", nullptr};
    const auto started = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0)
        throw std::runtime_error("spawn");
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    if (!fgets(line, sizeof line, stream)) throw std::runtime_error("no output");
    fclose(stream);
    const int port = std::stoi(std::string(line).substr(std::string(line).find("127.0.0.1:") + 10));
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/bridge", {{"Authorization", "Bearer bench"}}, R"({"op":"loadSettings"})",
                                 "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!res || res->body.find(R"("ok":true)") == std::string::npos) throw std::runtime_error("no answer");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::uintmax_t folderSize(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<double> fresh, existing;
    for (int i = 0; i < runs; ++i) {
        char pattern[] = "/tmp/tallyvane-bench-XXXXXX";
        const fs::path home = mkdtemp(pattern);
        fresh.push_back(firstAnswerMs(home));
        existing.push_back(firstAnswerMs(home));
        fs::remove_all(home);
    }
    std::printf("start to first bridge answer, median of %d: fresh database %.1f ms, existing database %.1f ms\n",
                runs, median(fresh), median(existing));
    std::printf("executable: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(TALLYVANE_EXECUTABLE)));
    std::printf("embedded table: %ju bytes compressed, %ju bytes plain\n",
                static_cast<std::uintmax_t>(fs::file_size(EMBEDDED_BLOB)), folderSize(UI_DIST));
}
