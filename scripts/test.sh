#!/usr/bin/env bash
# Installs what is missing, builds Glasswing with its tests and runs the whole suite.
# The end-to-end tests start their own Xvfb; nothing else needs a display.
#
#   GLASSWING_BUILD_DIR   build folder (default build)
#   GLASSWING_SANITIZE    'address,undefined' or 'thread' for a sanitizer build
#   GLASSWING_TRACKS_FROM a folder of tracks to take instead of composing them again
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${GLASSWING_BUILD_DIR:-build}
cmake -S . -B "$build" -DGLASSWING_WERROR=ON -DGLASSWING_SANITIZE="${GLASSWING_SANITIZE:-}" \
    -DGLASSWING_TRACKS_FROM="${GLASSWING_TRACKS_FROM:-}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
