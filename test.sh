#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test layer: the C++ tests
# (CTest), the interface unit tests (Vitest), the end-to-end tests in
# Chromium against `tallyvane --serve`, the desktop smoke test under Xvfb, and
# the Debian package (built and checked).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

echo "== C++ tests"
(cd build && ctest --output-on-failure --timeout 120)

echo "== Interface unit tests"
(cd ui && node_modules/.bin/tsc --noEmit && node_modules/.bin/vitest run)

echo "== End-to-end tests"
(cd e2e && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; } \
  && node_modules/.bin/tsc --noEmit && node_modules/.bin/vitest run --exclude 'desktop/**')

echo "== Browser benchmarks, once each (smoke)"
node bench/list_screens.mjs --smoke
node bench/design_editor.mjs --smoke
node bench/print_layout.mjs --smoke
node bench/invoice_editor.mjs --smoke
node bench/statement_screen.mjs --smoke

echo "== Desktop tests (the real window under Xvfb)"
(cd e2e && node_modules/.bin/vitest run desktop/)

echo "== Debian package"
packaging/check_package.sh build
