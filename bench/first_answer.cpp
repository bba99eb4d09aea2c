// Whole-program timing: from starting `tallyvane --serve` to the first answer
// of the bridge (loadSettings), on a fresh data folder and on an existing
// database; plus the executable's size and the embedded table's sizes.
// Given the configuration folder of a large database (generate_data's, in
// CONFIG/com.tallyvane.app/invoice.db), it times instead the start after a
// crash: the first answer and the end of the whole-file check beside it.
// Usage: first_answer_bench [runs] [CONFIG]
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

// The child's environment is built from this inherited list, since posix_spawn is given an
// explicit environment instead of inheriting it.
extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Both timings are measured from just before the spawn, so each includes the process start-up.
struct Start {
    double firstAnswerMs = 0;
    double checkedMs = 0;  // until the whole-file check has ended; 0 unless asked
};

// Spawns the executable with its standard output on a pipe, reads the listening port from its
// first output line, then times one loadSettings call over HTTP. With awaitCheck it keeps polling
// databaseChecking every 10 ms before recording checkedMs, and in every case it stops the child
// before returning.
Start timeStart(const fs::path& configHome, bool awaitCheck) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Every inherited XDG_CONFIG_HOME entry is dropped and one naming configHome is appended, so
    // the child sees exactly one value; env must outlive the spawn because envp points into its
    // buffer.
    std::string env = "XDG_CONFIG_HOME=" + configHome.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("XDG_CONFIG_HOME=")) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    std::string exe = TALLYVANE_EXECUTABLE;
    // The port is not fixed here: it is read back from the child's first output line.
    const char* argv[] = {exe.c_str(), "--serve", "--port", "0", "--token", "bench", "--no-open", nullptr};
    const auto started = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0)
        throw std::runtime_error("spawn");
    // The parent closes its copy of the write end so that fgets reaches end of file and throws if
    // the child exits without writing, instead of blocking forever.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    if (!fgets(line, sizeof line, stream)) throw std::runtime_error("no output");
    fclose(stream);
    const int port = std::stoi(std::string(line).substr(std::string(line).find("127.0.0.1:") + 10));
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/bridge", {{"Authorization", "Bearer bench"}}, R"({"op":"loadSettings"})",
                                 "application/json");
    Start start;
    // The time is taken as soon as Post returns, before the reply is checked.
    start.firstAnswerMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!res || res->body.find(R"("ok":true)") == std::string::npos) throw std::runtime_error("no answer");
    while (awaitCheck) {
        const auto checking = client.Post("/bridge", {{"Authorization", "Bearer bench"}},
                                          R"({"op":"databaseChecking"})", "application/json");
        if (!checking || checking->body.find(R"("ok":true)") == std::string::npos)
            throw std::runtime_error("the check failed");
        if (checking->body.find("true") == std::string::npos) break;
        // The 10 ms pause bounds how late checkedMs can be after the check actually ends.
        usleep(10'000);
    }
    if (awaitCheck) start.checkedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    // Reaping the child ensures that no server from this run is still alive when the next run
    // starts or when its folder is removed.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return start;
}

double firstAnswerMs(const fs::path& configHome) { return timeStart(configHome, false).firstAnswerMs; }

// Takes a copy so that the callers' vectors stay unsorted. It needs at least one value; for an
// even count it picks the upper middle value, e.g. index 2 of 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Adds up the sizes of the regular files at every depth below dir.
std::uintmax_t folderSize(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument makes atoi return 0.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (argc > 2) {
        const fs::path config = argv[2];
        std::vector<double> answers, checked;
        for (int i = 0; i < runs; ++i) {
            // The file is removed before every run, not just once, so each run starts from that
            // state whatever the previous run left behind.
            fs::remove(config / "com.tallyvane.app" / "invoice.db-closed");  // as a crash leaves it
            const Start start = timeStart(config, true);
            answers.push_back(start.firstAnswerMs);
            checked.push_back(start.checkedMs);
        }
        std::printf("start after a crash, median of %d: first answer %.1f ms, whole-file check ended %.1f ms\n", runs,
                    median(answers), median(checked));
        return 0;
    }
    std::vector<double> fresh, existing;
    for (int i = 0; i < runs; ++i) {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a fresh writable array on
        // each pass.
        char pattern[] = "/tmp/tallyvane-bench-XXXXXX";
        const fs::path home = mkdtemp(pattern);
        // The order matters: the first start finds an empty folder, and the second reuses the
        // database the first one left there.
        fresh.push_back(firstAnswerMs(home));
        existing.push_back(firstAnswerMs(home));
        fs::remove_all(home);
    }
    std::printf("start to first bridge answer, median of %d: fresh database %.1f ms, existing database %.1f ms\n",
                runs, median(fresh), median(existing));
    // TALLYVANE_EXECUTABLE, EMBEDDED_BLOB and UI_DIST are preprocessor names that must be defined
    // at compile time.
    std::printf("executable: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(TALLYVANE_EXECUTABLE)));
    std::printf("embedded table: %ju bytes compressed, %ju bytes plain\n",
                static_cast<std::uintmax_t>(fs::file_size(EMBEDDED_BLOB)), folderSize(UI_DIST));
}
