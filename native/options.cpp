#include "options.h"

#include <charconv>
#include <string_view>

namespace tallyvane {

ParsedOptions parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)what;
            return std::string_view(argv[++i]);
        };
        if (arg == "--serve") o.serve = true;
        else if (arg == "--no-open") o.openBrowser = false;
        else if (arg == "--automation") o.automation = true;
        else if (arg == "--port") {
            const auto v = value("port");
            int port = -1;
            if (!v || std::from_chars(v->data(), v->data() + v->size(), port).ptr != v->data() + v->size() ||
                port < 0 || port > 65535)
                return {std::nullopt, "--port needs a number from 0 to 65535"};
            o.port = port;
        } else if (arg == "--token") {
            const auto v = value("token");
            if (!v || v->empty()) return {std::nullopt, "--token needs a value"};
            o.token = std::string(*v);
        } else {
            return {std::nullopt, "unknown option " + std::string(arg) +
                                      "\nusage: tallyvane [--serve [--port N] [--token T] [--no-open]] [--automation]"};
        }
    }
    return {o, {}};
}

}  // namespace tallyvane
