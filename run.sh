#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tallyvane (the window when a
# display is available, the browser host otherwise). Extra arguments are
# passed on, e.g. ./run.sh --serve
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec build/tallyvane "$@"
