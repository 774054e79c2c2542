#!/usr/bin/env bash
# Makes docs/screenshot.png: the running musicdisk photographed on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target screenshot >/dev/null
mkdir -p docs
build/tests/screenshot docs/screenshot.png 3
echo "docs/screenshot.png"
