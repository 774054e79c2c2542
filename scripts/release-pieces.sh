# shellcheck shell=bash
# The steps the release scripts share (sourced by windows-release.sh and disk-release.sh).
#
#   release_exe WINDOWS_BUILD STAGE   glasswing.exe of the Windows build, stripped, into STAGE
#   release_zip STAGE ZIP             STAGE zipped as ZIP, one folder of STAGE's name inside
release_exe() {
  mkdir -p "$2"
  x86_64-w64-mingw32-strip -o "$2/glasswing.exe" "$1/glasswing.exe"
}

release_zip() {
  local zip
  zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  rm -f "$zip"
  (cd "$(dirname "$1")" && zip -qr "$zip" "$(basename "$1")")
}
