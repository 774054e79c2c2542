#!/usr/bin/env bash
# Builds the web musicdisk and runs its browser tests (tests/web) in headless Chromium, one test
# file at a time (each starts its own browser). The native build gives the tracks, the
# reference decode of the first track that the sound test compares with (tests/tools/DecodeTrack),
# and the small disk that the disk test packs with web-release.sh (tests/tools/MakeTestDisk).
#
#   scripts/web-test.sh [NATIVE_BUILD [WEB_BUILD]]
#
# NATIVE_BUILD is configured with its tests (a folder that web-release.sh made without them
# gains them; the suite's own build folder has them already).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-native}
web=${2:-build-web}
scripts/setup.sh web
cmake -S . -B "$native" -DBUILD_TESTING=ON -DGLASSWING_WERROR=ON >/dev/null
scripts/web-build.sh "$native" "$web" -DCMAKE_EXE_LINKER_FLAGS=
cmake --build "$native" --target decode_track make_test_disk glasswing -j"${GLASSWING_JOBS:-$(nproc)}" >/dev/null
"$native/tests/decode_track" 0 "$web/reference-track0.raw"
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
WEB_BUILD=$(cd "$web" && pwd) NATIVE_BUILD=$(cd "$native" && pwd) WEB_REFERENCE_DECODE=$(cd "$web" && pwd)/reference-track0.raw \
  node --test --test-concurrency=1 tests/web/
