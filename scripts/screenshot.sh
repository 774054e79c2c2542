#!/usr/bin/env bash
# Makes docs/screenshot.png: the running musicdisk photographed on a private Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh
build=$(build_dir default)
[ -f "$build/CMakeCache.txt" ] || cmake -S . --preset default -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshot >/dev/null
mkdir -p docs
"$build/tests/screenshot" docs/screenshot.png 3
echo "docs/screenshot.png"
