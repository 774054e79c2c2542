#!/usr/bin/env bash
# Installs what is missing, builds Glasswing with its tests and runs the whole suite.
# The end-to-end tests start their own Xvfb; nothing else needs a display.
#
#   scripts/test.sh [PRESET]
#
# PRESET is default (the default), asan or tsan (the build folder and its sanitizers), or null
# (the unit tests over the null back end), as CMakePresets.json and scripts/builds.sh name them.
#   GLASSWING_TRACKS_FROM a folder of tracks to take instead of composing them again
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
preset=${1:-default}
scripts/setup.sh
configure "$preset" -DGLASSWING_TRACKS_FROM="${GLASSWING_TRACKS_FROM:-}"
build=$(build_dir "$preset")
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
