#!/usr/bin/env bash
# Makes glasswing-web.zip: the page (index.html, glasswing.js, glasswing.wasm, glasswing-sound.js)
# and its disk (tracks.js and tracks.data, or disk.js and disk.data), which any static file server serves as they are (`python3 -m http.server` in the
# unzipped folder); nothing is fetched from elsewhere.
#
#   scripts/web-release.sh [DISK]
#
# DISK is a disk folder (its disk.toml and the files it names): the Linux build checks it first
# (glasswing --check; the release stops at any problem), and it is packed into disk.data, which
# the page loads into its disk/ folder before the program starts, so the page plays that disk
# (the built-in disk's tracks are left out). Without DISK the page plays the built-in disk. The builds are GLASSWING_NATIVE_BUILD and
# GLASSWING_WEB_BUILD (build-native and build-web beside the sources); the zip lands in the web one,
# or where GLASSWING_WEB_ZIP says.
set -euo pipefail
disk=${1:+$(cd "$1" && pwd)}
cd "$(dirname "$0")/.."
native=${GLASSWING_NATIVE_BUILD:-build-native}
web=${GLASSWING_WEB_BUILD:-build-web}
zip=${GLASSWING_WEB_ZIP:-$web/glasswing-web.zip}
zip=$(mkdir -p "$(dirname "$zip")" && cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
scripts/web-build.sh "$native" "$web" -DCMAKE_EXE_LINKER_FLAGS=
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
stage=$staging/glasswing-web
mkdir -p "$stage"
cp "$web"/index.html "$web"/glasswing-sound.js "$web"/glasswing.js "$web"/glasswing.wasm "$stage/"
if [ -z "$disk" ]; then
  cp "$web"/tracks.js "$web"/tracks.data "$stage/"
else
  cmake --build "$native" --target glasswing -j"${GLASSWING_JOBS:-$(nproc)}" >/dev/null
  # The check's loudness figures go with the disk (the page measures nothing: it has no threads).
  XDG_CACHE_HOME=$staging/figures "$native/glasswing" --check "$disk" || {
    echo "web-release: $disk has problems (above); nothing packed" >&2
    exit 2
  }
  # Emscripten's packer writes the files and the script that loads them before the program runs
  # (its reminder of -sFORCE_FILESYSTEM, which the page is linked with, left out).
  (cd "$stage" && python3 /usr/share/emscripten/tools/file_packager.py disk.data --preload "$disk@/disk" \
    "$staging/figures/glasswing/loudness@/disk/loudness.figures" \
    --exclude '.*' --js-output=disk.js 2>&1 >/dev/null | { grep -v FORCE_FILESYSTEM || true; } >&2)
  sed -i 's|<script src="tracks.js"></script>|<script src="disk.js"></script>|' "$stage/index.html"
  grep -q 'src="disk.js"' "$stage/index.html"
fi
rm -f "$zip"
(cd "$staging" && zip -qr "$zip" glasswing-web)
echo "$zip"
