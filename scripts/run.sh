#!/usr/bin/env bash
# Installs what is missing, builds Glasswing and starts the musicdisk from the build folder,
# where its tracks/ lie.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
cd build
exec ./glasswing
