#!/usr/bin/env bash
# Installs the Debian packages Tallyvane builds, runs and is tested with,
# when any is missing. Node.js 20 or newer must already be on the machine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev sqlite3 libicu-dev nlohmann-json3-dev libssl-dev libbrotli-dev libcpp-httplib-dev libboost-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium xvfb xauth x11-utils imagemagick poppler-utils mupdf-tools libharfbuzz-bin webkit2gtk-driver
  libx11-dev libxtst-dev python3
  librsvg2-bin file lintian desktop-file-utils appstream
  libxlsxwriter-dev libzip-dev libexpat1-dev python3-openpyxl libreoffice-calc-nogui time
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

if ! command -v node >/dev/null || [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "Node.js 20 or newer is required (found: $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi
