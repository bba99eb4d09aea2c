#!/usr/bin/env bash
# The crash-safety test at length: the served app killed with SIGKILL N times
# (default 200) while a writer creates and pays invoices; then the database's
# integrity, every acknowledged write and the money rules are checked.
# Usage: bench/crash_safety.sh [build] [kills]
set -euo pipefail
build=${1:-build}
kills=${2:-200}
TALLYVANE_CRASH_KILLS=$kills "$build/tests/reliability_tests" --gtest_filter='CrashSafety.*' | grep -E 'figures|OK|FAILED'
