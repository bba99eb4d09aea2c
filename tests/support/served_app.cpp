/*
 * Starts the tallyvane executable in serve mode as a child with standard output on a pipe and
 * XDG_CONFIG_HOME set to a given folder, then reads its first printed line to learn the port. stop
 * signals and reaps the child once; the destructor calls it with SIGTERM.
 */
#include "support/served_app.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace tallyvane::test {

ServedApp::ServedApp(const std::filesystem::path& configHome, std::string token) : token_(std::move(token)) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    // Copies the environment but drops any existing XDG_CONFIG_HOME so the one added next is the
    // only one.
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("XDG_CONFIG_HOME=")) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + configHome.string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = TALLYVANE_EXECUTABLE;
    std::vector<std::string> args = {exe, "--serve", "--port", "0", "--token", token_, "--no-open"};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("could not start " + exe);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[512] = {};
    if (!fgets(line, sizeof line, stream)) throw std::runtime_error("tallyvane printed nothing");
    fclose(stream);
    firstLine_ = line;
    const auto colon = firstLine_.find("127.0.0.1:");
    port_ = std::stoi(firstLine_.substr(colon + 10));
}

int ServedApp::stop(int signal) {
    if (pid_ < 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Clearing pid_ makes a second stop, including the destructor's, return -1 without signalling.
    pid_ = -1;
    return status;
}

ServedApp::~ServedApp() { stop(); }

}  // namespace tallyvane::test
