#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it the way the
# distribution's tools would: its contents, its dependencies, the menu entry
# (desktop-file-validate), the AppStream metainfo (appstreamcli), lintian
# (no errors), and that the packaged executable runs.
# Usage: packaging/check_package.sh [build dir]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f "$build"/tallyvane_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/.*appVersion = "\(.*\)";/\1/p' "$(dirname "$0")/../core/version.h")
deb="$build/tallyvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "missing $deb"; ls "$build"; exit 1; }
echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

dpkg-deb -x "$deb" "$work/root"
app=com.tallyvane.app
for f in usr/bin/tallyvane usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app.svg usr/share/man/man1/tallyvane.1.gz \
         usr/share/doc/tallyvane/copyright usr/share/doc/tallyvane/changelog.gz; do
  [ -f "$work/root/$f" ] || { echo "the package lacks /$f"; exit 1; }
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || { echo "no ${size}x$size icon"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libwebkit2gtk-4.1-0 libgtk-3-0 libsqlite3-0 libicu; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

desktop-file-validate "$work/root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/$app.metainfo.xml"
lintian --fail-on error "$deb"

[ "$("$work/root/usr/bin/tallyvane" --version)" = "tallyvane $version" ] || { echo "the packaged executable does not run"; exit 1; }
echo "package checked: $(basename "$deb")"
