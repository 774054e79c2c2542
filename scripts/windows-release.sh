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
stage=build-windows/release/glasswing
rm -rf build-windows/release glasswing-windows.zip
mkdir -p "$stage/tracks"
x86_64-w64-mingw32-strip -o "$stage/glasswing.exe" build-windows/glasswing.exe
cp build-windows/tracks/*.ogg "$stage/tracks/"
cp data/windows/README.txt "$stage/README.txt"
(cd build-windows/release && zip -qr ../../glasswing-windows.zip glasswing)
echo "glasswing-windows.zip: $(du -h glasswing-windows.zip | cut -f1)"
