#!/usr/bin/env bash
# Makes the Debian packages glasswing and glasswing-data the way Debian builds its own, and
# checks them with lintian, which must report no error and no warning. The build folder is
# configured for /usr with the flags dpkg-buildflags gives, all of Debian's hardening included
# (_FORTIFY_SOURCE, the stack protector, -z relro and -z now); the musicdisk alone, no tests.
#
# The build is the deb preset's (scripts/builds.sh names its folder); the packages are made in it.
#   GLASSWING_TRACKS_FROM  a folder of tracks to take instead of composing them again
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh ci
build=$(build_dir deb)

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
configure deb -DGLASSWING_TRACKS_FROM="${GLASSWING_TRACKS_FROM:-}" \
    -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
# Information tags are shown too, but only errors and warnings fail.
lintian --display-info --fail-on error,warning "$build"/*.deb

# The manual page names the folder that glasswing-data puts the tracks in.
track=$(dpkg-deb -c "$build"/glasswing-data_*.deb | awk '$6 ~ /\.ogg$/ { file = $6 } END { print file }')
folder=$(dirname "${track#.}")
if ! dpkg-deb --fsys-tarfile "$build"/glasswing_*.deb | tar -xO ./usr/share/man/man1/glasswing.1.gz |
    gzip -dc | grep -qF "$folder"; then
  echo "$0: the manual page does not name $folder, where glasswing-data installs the tracks" >&2
  exit 1
fi
echo "lintian: no error or warning; the manual page names $folder"
