#!/usr/bin/env bash
# Builds the web musicdisk: installs what is missing, lets a native build compose the tracks,
# builds the libraries as WebAssembly (cached, scripts/web-deps.sh) and then the page:
# index.html, glasswing-sound.js, glasswing.js, glasswing.wasm, and tracks.js and tracks.data (the
# tracks) in the web preset's folder.
#
#   scripts/web-build.sh NATIVE_PRESET [CMAKE_OPTION...]
#
# NATIVE_PRESET names the native build (default or release; folders as scripts/builds.sh gives
# them), configured if it is not a build folder yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh web
native=$(build_dir "$1")
web=$(build_dir web)
[ -f "$native/CMakeCache.txt" ] || configure "$1"
shift
jobs=${GLASSWING_JOBS:-$(nproc)}
export GLASSWING_JOBS=$jobs
# Emscripten's optimiser runs under node, which does not look in Debian's module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --build "$native" --target tracks -j"$jobs"

prefix=$(scripts/web-deps.sh)
if ! grep -qx "GLASSWING_WEB_PREFIX:[A-Z]*=$prefix" "$web/CMakeCache.txt" 2>/dev/null; then
  rm -f "$web/CMakeCache.txt"
fi
emcmake cmake -S . --preset web -B "$web" -DGLASSWING_WEB_PREFIX="$prefix" -DGLASSWING_NATIVE_BUILD="$native" \
  -DGLASSWING_WERROR=ON "$@" >/dev/null
cmake --build "$web" -j"$jobs"
