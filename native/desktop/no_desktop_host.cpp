// Built without the GTK window: every start uses the browser host.
#include "browser_host.h"
#include "desktop_host.h"

namespace tallyvane {

bool desktopAvailable() { return false; }

int runDesktopHost(int, char**, const Options& options) { return runBrowserHost(options); }

}  // namespace tallyvane
