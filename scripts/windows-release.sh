#!/usr/bin/env bash
# Makes the Windows release on a Debian 12 machine: glasswing-windows.zip in the source folder,
# holding glasswing.exe (static, stripped), tracks/ and a short readme.
#
#   scripts/windows-release.sh
#
# Builds in the release preset's folder (the tracks and icons) and the windows preset's (the
# program); see scripts/windows-build.sh and scripts/builds.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/windows-build.sh release -DBUILD_TESTING=OFF
windows=$(build_dir windows)
# shellcheck source=scripts/release-pieces.sh
. scripts/release-pieces.sh
stage=$windows/release/glasswing
rm -rf "$windows/release"
release_exe "$windows" "$stage"
mkdir -p "$stage/tracks"
cp "$windows"/tracks/*.ogg "$stage/tracks/"
cp data/windows/README.txt "$stage/README.txt"
release_zip "$stage" glasswing-windows.zip
echo "glasswing-windows.zip: $(du -h glasswing-windows.zip | cut -f1)"
