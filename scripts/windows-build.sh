#!/usr/bin/env bash
# Cross-builds the Windows musicdisk: installs what is missing, lets a native build compose the
# tracks and draw the icons, cross-builds the libraries (cached, scripts/windows-deps.sh) and then
# glasswing.exe, static, with the tracks beside it.
#
#   scripts/windows-build.sh NATIVE_BUILD WINDOWS_BUILD [CMAKE_OPTION...]
#
# NATIVE_BUILD is configured (without tests) if it is not a build folder yet; the options go to
# the Windows build's configuration (-DBUILD_TESTING=OFF leaves out its unit tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
native=$1
windows=$2
shift 2
jobs=${GLASSWING_JOBS:-$(nproc)}
export GLASSWING_JOBS=$jobs

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DBUILD_TESTING=OFF -DGLASSWING_WERROR=ON >/dev/null
fi
cmake --build "$native" --target tracks icons -j"$jobs"

prefix=$(scripts/windows-deps.sh "$windows")
# A build configured against another prefix (older libraries) has their paths in its cache.
if ! grep -qx "GLASSWING_WINDOWS_PREFIX:[A-Z]*=$prefix" "$windows/CMakeCache.txt" 2>/dev/null; then
  rm -f "$windows/CMakeCache.txt"
fi
cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MingwToolchain.cmake" \
  -DGLASSWING_WINDOWS_PREFIX="$prefix" -DGLASSWING_NATIVE_BUILD="$(cd "$native" && pwd)" \
  -DCMAKE_BUILD_TYPE=Release -DGLASSWING_WERROR=ON "$@" >/dev/null
cmake --build "$windows" -j"$jobs"
