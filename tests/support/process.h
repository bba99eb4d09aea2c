#pragma once
// Runs another program through the shell, for the tests that check our files
// with the programs our users open them in.
#include <filesystem>
#include <string>

namespace tallyvane::test {

struct Outcome {
    int status;
    std::string output;  // standard output and standard error together
};

Outcome run(const std::string& command);

// `path` in single quotes for the shell.
std::string quoted(const std::filesystem::path& path);

}  // namespace tallyvane::test
