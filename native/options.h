#pragma once
// The command line: `tallyvane [--serve [--port N] [--token T] [--no-open]] [--automation]`,
// `--help` and `--version`.
#include <optional>
#include <string>

namespace tallyvane {

struct Options {
    bool serve = false;
    int port = 0;  // 0: any free port
    std::string token;  // empty: a fresh random token
    bool openBrowser = true;
    bool automation = false;
    bool help = false;     // print the usage and stop
    bool version = false;  // print the version and stop
};

// The parsed options, or an error text for a bad command line.
struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseOptions(int argc, char** argv);

// The usage and the options, as --help prints them.
std::string usageText();

}  // namespace tallyvane
