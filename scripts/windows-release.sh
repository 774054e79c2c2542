#!/usr/bin/env bash
# Makes the Windows release on a Debian 12 machine: glasswing-windows.zip in the source folder,
# holding glasswing.exe (static, stripped), tracks/ and a short readme.
#
#   scripts/windows-release.sh
#
# Builds in build-native/ (the tracks and icons) and build-windows/ (the program); see
# scripts/windows-build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-build.sh build-native build-windows -DBUILD_TESTING=OFF
# shellcheck source=scripts/release-pieces.sh
. scripts/release-pieces.sh
stage=build-windows/release/glasswing
rm -rf build-windows/release
release_exe build-windows "$stage"
mkdir -p "$stage/tracks"
cp build-windows/tracks/*.ogg "$stage/tracks/"
cp data/windows/README.txt "$stage/README.txt"
release_zip "$stage" glasswing-windows.zip
echo "glasswing-windows.zip: $(du -h glasswing-windows.zip | cut -f1)"
