#!/usr/bin/env bash
# Cross-builds the Windows musicdisk: installs what is missing, lets a native build compose the
# tracks and draw the icons, cross-builds the libraries (cached, scripts/windows-deps.sh) and then
# glasswing.exe, static, with the tracks beside it, in the windows preset's folder.
#
#   scripts/windows-build.sh NATIVE_PRESET [CMAKE_OPTION...]
#
# NATIVE_PRESET names the native build (default or release; folders as scripts/builds.sh gives
# them), configured if it is not a build folder yet; the options go to the Windows build's
# configuration (-DBUILD_TESTING=OFF leaves out its unit tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh windows
native=$(build_dir "$1")
windows=$(build_dir windows)
[ -f "$native/CMakeCache.txt" ] || configure "$1"
shift
jobs=${GLASSWING_JOBS:-$(nproc)}
export GLASSWING_JOBS=$jobs
cmake --build "$native" --target tracks icons -j"$jobs"

prefix=$(scripts/windows-deps.sh)
# A build configured against another prefix (older libraries) has their paths in its cache.
if ! grep -qx "GLASSWING_WINDOWS_PREFIX:[A-Z]*=$prefix" "$windows/CMakeCache.txt" 2>/dev/null; then
  rm -f "$windows/CMakeCache.txt"
fi
configure windows -DGLASSWING_WINDOWS_PREFIX="$prefix" -DGLASSWING_NATIVE_BUILD="$native" "$@"
cmake --build "$windows" -j"$jobs"
