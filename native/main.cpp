// Tallyvane: the desktop window when a display is available, the browser
// host with --serve or when there is none.
#include <cstdlib>
#include <iostream>

#include "browser_host.h"
#include "desktop_host.h"
#include "options.h"
#include "version.h"

int main(int argc, char** argv) {
    const auto parsed = tallyvane::parseOptions(argc, argv);
    if (!parsed.options) {
        std::cerr << "tallyvane: " << parsed.error << "\n\n" << tallyvane::usageText();
        return 2;
    }
    const auto& options = *parsed.options;
    if (options.help) {
        std::cout << tallyvane::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "tallyvane " << tallyvane::appVersion << "\n";
        return 0;
    }
    if (options.serve) return tallyvane::runBrowserHost(options);
    if (!tallyvane::desktopAvailable()) {
        std::cerr << "No display is available: starting the browser host instead.\n";
        return tallyvane::runBrowserHost(options);
    }
    return tallyvane::runDesktopHost(argc, argv, options);
}
