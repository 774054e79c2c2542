#!/usr/bin/env bash
# Builds the web musicdisk: installs what is missing, lets a native build compose the tracks,
# builds the libraries as WebAssembly (cached, scripts/web-deps.sh) and then the page:
# index.html, glasswing-sound.js, glasswing.js, glasswing.wasm, and tracks.js and tracks.data (the
# tracks) in WEB_BUILD.
#
#   scripts/web-build.sh NATIVE_BUILD WEB_BUILD [CMAKE_OPTION...]
#
# NATIVE_BUILD is configured (without tests) if it is not a build folder yet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
native=$1
web=$2
shift 2
jobs=${GLASSWING_JOBS:-$(nproc)}
export GLASSWING_JOBS=$jobs
# Emscripten's optimiser runs under node, which does not look in Debian's module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DBUILD_TESTING=OFF -DGLASSWING_WERROR=ON >/dev/null
fi
cmake --build "$native" --target tracks -j"$jobs"

prefix=$(scripts/web-deps.sh "$web")
if ! grep -qx "GLASSWING_WEB_PREFIX:[A-Z]*=$prefix" "$web/CMakeCache.txt" 2>/dev/null; then
  rm -f "$web/CMakeCache.txt"
fi
emcmake cmake -S . -B "$web" -DGLASSWING_WEB_PREFIX="$prefix" -DGLASSWING_NATIVE_BUILD="$(cd "$native" && pwd)" \
  -DCMAKE_BUILD_TYPE=Release -DGLASSWING_WERROR=ON "$@" >/dev/null
cmake --build "$web" -j"$jobs"
