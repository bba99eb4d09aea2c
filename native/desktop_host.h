#pragma once
// The desktop host: one GTK window showing the embedded interface in WebKitGTK.
#include "options.h"

namespace tallyvane {

// True when a display can be opened (X11 or Wayland).
bool desktopAvailable();

// Runs the window until it is closed; returns the process exit status.
int runDesktopHost(int argc, char** argv, const Options& options);

}  // namespace tallyvane
