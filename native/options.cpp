/*
 * Parses the command line into Options and stops at the first unknown option or bad value. Options
 * may come in any order and may repeat; the last --port or --token wins. Combinations, such as
 * --port without --serve, are not checked here. It also supplies the help text that main prints
 * after an error or for --help.
 */
#include "options.h"

#include <charconv>
#include <string_view>

namespace tallyvane {

std::string usageText() {
    return "Usage: tallyvane [--serve [--port N] [--token T] [--no-open]] [--automation]\n"
           "Invoices and price quotations in English, Arabic or both.\n"
           "Opens the Tallyvane window; without a display, serves it to a web browser.\n"
           "\n"
           "Options:\n"
           "  --serve        serve the interface to a web browser on 127.0.0.1 instead of\n"
           "                 opening the window; prints the address to open\n"
           "  --port N       the port to serve on (0, the default: any free port)\n"
           "  --token T      the token the address carries (default: a fresh random one)\n"
           "  --no-open      do not start a web browser on the address\n"
           "  --automation   let WebKitWebDriver drive the window\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Records are kept in $XDG_CONFIG_HOME/com.tallyvane.app/invoice.db\n"
           "(by default ~/.config/com.tallyvane.app/invoice.db).\n";
}

ParsedOptions parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value by advancing i, so "--token --serve" takes
        // "--serve" as the token. At the end of the line it gives nothing.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--serve") o.serve = true;
        else if (arg == "--no-open") o.openBrowser = false;
        else if (arg == "--automation") o.automation = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--port") {
            const auto v = value();
            int port = -1;
            // from_chars must consume the whole text and the result must fall in 0..65535. "8080"
            // passes, while "80x", "-1" and "70000" fail. An empty or missing value leaves port at
            // -1 and fails too.
            if (!v || std::from_chars(v->data(), v->data() + v->size(), port).ptr != v->data() + v->size() ||
                port < 0 || port > 65535)
                return {std::nullopt, "--port needs a number from 0 to 65535"};
            o.port = port;
        } else if (arg == "--token") {
            const auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--token needs a value"};
            o.token = std::string(*v);
        } else {
            return {std::nullopt, "unknown option " + std::string(arg)};
        }
    }
    // Reached only when every argument was accepted, so the error text stays empty.
    return {o, {}};
}

}  // namespace tallyvane
