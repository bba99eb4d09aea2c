#pragma once
// The browser host: the embedded interface and the operation bridge over
// loopback HTTP, for development, machines without a display and tests in a
// real browser.
#include "options.h"

namespace tallyvane {

// Serves until SIGINT or SIGTERM; returns the process exit status.
int runBrowserHost(const Options& options);

}  // namespace tallyvane
