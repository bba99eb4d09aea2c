#!/usr/bin/env bash
# Configures and builds everything into build/: the core, the interface
# bundle (only when ui/ changed) and the tallyvane executable.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
