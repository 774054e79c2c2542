#!/usr/bin/env bash
# Builds the web musicdisk and runs its browser tests (tests/web) in headless Chromium, one test
# file at a time (each starts its own browser). The native build gives the tracks, the
# reference decode of the first track that the sound test compares with (tests/tools/DecodeTrack),
# and the small disk that the disk test packs with web-release.sh (tests/tools/MakeTestDisk).
#
#   scripts/web-test.sh
#
# The builds are those of the default preset, configured with its tests, and the web preset
# (scripts/builds.sh names their folders).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
native=$(build_dir default)
web=$(build_dir web)
scripts/setup.sh web
[ -f "$native/CMakeCache.txt" ] || configure default
cmake -S . -B "$native" -DBUILD_TESTING=ON >/dev/null
scripts/web-build.sh default -DCMAKE_EXE_LINKER_FLAGS=
cmake --build "$native" --target decode_track make_test_disk glasswing -j"${GLASSWING_JOBS:-$(nproc)}" >/dev/null
"$native/tests/decode_track" 0 "$web/reference-track0.raw"
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
GLASSWING_BUILD_WEB=$web GLASSWING_BUILD_DEFAULT=$native WEB_REFERENCE_DECODE=$web/reference-track0.raw \
  node --test --test-concurrency=1 tests/web/
