#!/usr/bin/env bash
# Builds the web musicdisk and runs its browser tests (tests/web) in headless Chromium.
#
#   scripts/web-test.sh [NATIVE_BUILD [WEB_BUILD]]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-native}
web=${2:-build-web}
scripts/web-build.sh "$native" "$web" -DCMAKE_EXE_LINKER_FLAGS=
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
WEB_BUILD=$(cd "$web" && pwd) node --test tests/web/
