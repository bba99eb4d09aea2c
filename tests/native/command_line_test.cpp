// The command line as a user meets it: help, version, bad options, and the
// browser host where no browser can be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "version.h"

// POSIX declares environ without requiring any header to, so it is declared here for start() to
// copy the parent's environment into the child.
extern char** environ;

namespace tallyvane {
namespace {

// A running child: its pid and the parent's read ends of its standard output and error pipes. The
// caller must read both ends and reap the pid with exitCode.
struct Started {
    pid_t pid;
    int out, err;  // read ends
};

// Starts the executable with `args`; `path` replaces $PATH when given.
Started start(const std::vector<std::string>& args, const std::string& path = "") {
    // In each pipe the child writes to index 1 and the parent reads from index 0.
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // File actions run in the order they were added, so both dup2 calls happen before these
    // closes. The child is left holding the pipes only as its standard output and error.
    for (const int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    // Every entry is copied unless a replacement path is given, in which case only PATH entries
    // are dropped. For example, path "/tmp/x" keeps all other entries and then appends
    // PATH=/tmp/x.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (path.empty() || !entry.starts_with("PATH=")) env.push_back(entry);
    }
    if (!path.empty()) env.push_back("PATH=" + path);
    // These pointers point into env, exe and copies, which stay alive until the function returns
    // and so outlive the posix_spawn call.
    std::vector<char*> envp, argv;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = TALLYVANE_EXECUTABLE;
    argv.push_back(exe.data());
    // The arguments are copied because data() on a const string gives a const pointer, while argv
    // needs char*.
    std::vector<std::string> copies = args;
    for (auto& s : copies) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawn reports failure through its return value, which is nonzero on error, and does
    // not set errno.
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("could not start " + exe);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own write ends so that reads on the read ends reach end of file once
    // the child exits. Otherwise readAll would wait for ever.
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0]};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    // Reads until read returns 0 at end of file or -1 on error, then closes the descriptor.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

std::string readLine(int fd) {
    std::string line;
    char c;
    // Reads one byte at a time so that nothing past the newline is taken from the pipe, which
    // leaves the rest for a later readAll. The newline is kept. At end of file the result is
    // whatever was read, possibly empty.
    while (read(fd, &c, 1) == 1 && (line += c, c != '\n')) {
    }
    return line;
}

int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that dies from a signal gives -1, so it can never match an expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
};

TEST(CommandLineTest, HelpVersionAndBadOptions) {
    const std::string usage = "Usage: tallyvane [--serve";
    const std::vector<Case> cases = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, std::string("tallyvane ") + appVersion + "\n", ""},
        {{"--serve", "--help"}, 0, usage, ""},
        {{"--frobnicate"}, 2, "", "tallyvane: unknown option --frobnicate\n\n" + usage},
        {{"--port", "http"}, 2, "", "tallyvane: --port needs a number from 0 to 65535\n\n" + usage},
        {{"--token"}, 2, "", "tallyvane: --token needs a value\n\n" + usage},
    };
    // Each case runs its own child, and both streams are read to end of file before the child is
    // reaped.
    for (const auto& c : cases) {
        const Started run = start(c.args);
        const std::string out = readAll(run.out), err = readAll(run.err);
        // The label is the first argument plus the second if there is one, for example "--port
        // http".
        const std::string label = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(exitCode(run.pid), c.code) << label;
        // starts_with("") is always true, so the second clause turns an empty expected prefix into
        // a demand for no output at all.
        EXPECT_TRUE(out.starts_with(c.out) && (!c.out.empty() || out.empty())) << label << ": " << out;
        EXPECT_TRUE(err.starts_with(c.err) && (!c.err.empty() || err.empty())) << label << ": " << err;
    }
    // A second --help run checks that every option is named in the text. exitCode is called only
    // to reap the child.
    const Started help = start({"--help"});
    const std::string text = readAll(help.out);
    exitCode(help.pid);
    for (const char* option : {"--serve", "--port N", "--token T", "--no-open", "--automation", "--help", "--version"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

// Where the opener is missing, or fails with its own chatter, the browser
// host says so in one line and keeps serving.
TEST(CommandLineTest, TheBrowserHostTellsInOneLineThatNoBrowserCouldBeOpened) {
    // "missing" stays empty, so no xdg-open is found on PATH. "noisy" gets a script that writes
    // two lines to standard error and exits with 3.
    test::TempDir missing, noisy;
    {
        // The stream is scoped so the script is flushed and closed before its permissions change
        // and before it is run.
        std::ofstream opener(noisy / "xdg-open");
        opener << "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\n"
                  "echo 'www-browser: not found' >&2\nexit 3\n";
    }
    // owner_all includes execute permission, which lets the spawn run the script through its #!
    // line.
    std::filesystem::permissions(noisy / "xdg-open", std::filesystem::perms::owner_all);
    // Each directory in turn becomes the child's whole PATH.
    for (const auto* path : {&missing, &noisy}) {
        test::TempDir config;
        // setenv changes this process's environment, which start() copies into the child. Each run
        // gets a fresh, empty configuration directory.
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        const Started run = start({"--serve", "--port", "0", "--token", "t"}, path->path().string());
        // Only the first line of each stream is read here. The standard error read end stays open
        // for the final check.
        const std::string first = readLine(run.out);
        EXPECT_TRUE(first.starts_with("Tallyvane is serving at http://127.0.0.1:")) << first;
        EXPECT_EQ(readLine(run.err), "No web browser could be opened: open the address above in one.\n");
        // An exit code of 0 after SIGTERM requires the host to catch the signal and exit normally.
        kill(run.pid, SIGTERM);
        EXPECT_EQ(exitCode(run.pid), 0);
        // Everything left on standard error after the one notice must be empty, so the opener's
        // own chatter must not get through.
        EXPECT_EQ(readAll(run.err), "") << "nothing further on standard error";
        close(run.out);
    }
}

}  // namespace
}  // namespace tallyvane
