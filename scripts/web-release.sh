#!/usr/bin/env bash
# Makes glasswing-web.zip: the page (index.html, glasswing.js, glasswing.wasm, glasswing-sound.js)
# and its disk (tracks.js and tracks.data, or disk.js and disk.data), which any static file server serves as they are (`python3 -m http.server` in the
# unzipped folder); nothing is fetched from elsewhere.
#
#   scripts/web-release.sh [DISK]
#
# DISK is a disk folder (its disk.toml and the files it names): the Linux build checks it first
# (glasswing --check; the release stops at any problem), and it is copied as release_disk
# (release-pieces.sh) copies it, each file left out named on a line, checked again, and packed
# into disk.data, which
# the page loads into its disk/ folder before the program starts, so the page plays that disk
# (the built-in disk's tracks are left out). Without DISK the page plays the built-in disk. The
# builds are the release and the web preset's (scripts/builds.sh names their folders); the zip
# lands in the web one, or where GLASSWING_WEB_ZIP says.
set -euo pipefail
disk=${1:+$(realpath -e -- "$1")}
zip=${GLASSWING_WEB_ZIP:+$(realpath -m "$GLASSWING_WEB_ZIP")}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/release-pieces.sh
. scripts/release-pieces.sh
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
native=$(build_dir release)
web=$(build_dir web)
zip=${zip:-$web/glasswing-web.zip}
mkdir -p "$(dirname "$zip")"
scripts/web-build.sh release -DCMAKE_EXE_LINKER_FLAGS=
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
stage=$staging/glasswing-web
mkdir -p "$stage"
cp "$web"/index.html "$web"/glasswing-sound.js "$web"/glasswing.js "$web"/glasswing.wasm "$stage/"
if [ -z "$disk" ]; then
  cp "$web"/tracks.js "$web"/tracks.data "$stage/"
else
  cmake --build "$native" --target glasswing -j"${GLASSWING_JOBS:-$(nproc)}" >/dev/null
  "$native/glasswing" --check "$disk" || {
    echo "web-release: $(release_shown "$disk") has problems (above); nothing packed" >&2
    exit 2
  }
  # The disk as a release holds it (release-pieces.sh), checked again as it ships, in a folder
  # whose path holds no '@' (the packer's separator of a source and its place in the page).
  copy=$(cd "$(mktemp -d /tmp/glasswing-web-disk.XXXXXX)" && pwd)
  trap 'rm -rf "$staging" "$copy"' EXIT
  release_disk "$disk" "$copy/disk"
  "$native/glasswing" --check "$copy/disk" >/dev/null || {
    echo "web-release: the disk as released lacks what it needs (above); nothing packed" >&2
    exit 2
  }
  # Emscripten's packer writes the files and the script that loads them before the program runs
  # (its reminder of -sFORCE_FILESYSTEM, which the page is linked with, left out).
  (cd "$stage" && python3 /usr/share/emscripten/tools/file_packager.py disk.data --preload "$copy/disk@/disk" \
    --js-output=disk.js 2>&1 >/dev/null | { grep -v FORCE_FILESYSTEM || true; } >&2)
  sed -i 's|<script src="tracks.js"></script>|<script src="disk.js"></script>|' "$stage/index.html"
  grep -q 'src="disk.js"' "$stage/index.html"
fi
rm -f "$zip"
(cd "$staging" && zip -qr "$zip" glasswing-web)
echo "$zip"
