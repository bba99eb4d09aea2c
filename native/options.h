#pragma once
// The command line: `tallyvane [--serve] [--port N] [--token T] [--no-open] [--automation]`.
#include <optional>
#include <string>

namespace tallyvane {

struct Options {
    bool serve = false;
    int port = 0;  // 0: any free port
    std::string token;  // empty: a fresh random token
    bool openBrowser = true;
    bool automation = false;
};

// The parsed options, or an error text for a bad command line.
struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseOptions(int argc, char** argv);

}  // namespace tallyvane
