#!/usr/bin/env bash
# Installs what is missing, builds Glasswing (the default preset) and starts the musicdisk from
# the build folder, where its tracks/ lie.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh
build=$(build_dir default)
[ -f "$build/CMakeCache.txt" ] || cmake -S . --preset default -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
exec ./glasswing
