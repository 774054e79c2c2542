#!/usr/bin/env bash
# Makes glasswing-web.zip: the page (index.html, glasswing.js, glasswing.wasm) and the disk's
# tracks (glasswing.data), which any static file server serves as they are
# (`python3 -m http.server` in the unzipped folder); nothing is fetched from elsewhere.
#
#   scripts/web-release.sh [NATIVE_BUILD [WEB_BUILD]]
#
# Defaults: build-native and build-web beside the sources. The zip lands in WEB_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-native}
web=${2:-build-web}
scripts/web-build.sh "$native" "$web" -DCMAKE_EXE_LINKER_FLAGS=
stage=$web/glasswing-web
rm -rf "$stage" "$web/glasswing-web.zip"
mkdir -p "$stage"
cp "$web"/index.html "$web"/glasswing.js "$web"/glasswing.wasm "$web"/glasswing.data "$stage/"
(cd "$web" && zip -qr glasswing-web.zip glasswing-web)
echo "$(cd "$web" && pwd)/glasswing-web.zip"
