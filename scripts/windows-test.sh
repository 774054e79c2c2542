#!/usr/bin/env bash
# CI's Windows job: cross-builds the Windows musicdisk with its unit tests, runs those as an .exe
# under Wine, and then the smoke test: glasswing.exe under Wine on a private Xvfb, driven and
# judged by a native test program beside the Linux build (which also releases a disk of its own
# with scripts/disk-release.sh from these two builds and plays both archives).
#
#   scripts/windows-test.sh
#
# The builds are those of the default preset (its tracks, icons and Linux binary are what the
# Windows build is compared with) and the windows preset (scripts/builds.sh names their folders).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
native=$(build_dir default)
windows=$(build_dir windows)
scripts/windows-build.sh default

# Wine in a prefix of this job's own, quiet, without the installers of its .NET and HTML engines.
# The prefix is made once up front (its first start takes long); then one Wine server, and the
# services Wine starts with the first program, serve every program until the job ends. The
# services are started here, on /dev/null: started by a test they would hold its output pipe
# open, and the test runner would wait for it.
export WINEPREFIX=$windows/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
env -u DISPLAY wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p
trap 'wineserver -k' EXIT
# Without the desktop process (explorer): with no display it would fail and end, and a program
# started while its desktop is still registered would find no display driver and make no window.
# The first program with a window starts a desktop process on its own display.
env -u DISPLAY WINEDLLOVERRIDES="$WINEDLLOVERRIDES;explorer.exe=d" wineboot >/dev/null 2>&1
ctest --test-dir "$windows" --output-on-failure --timeout 300

cmake -S . -B "$native" -DGLASSWING_WINDOWS_BUILD="$windows" >/dev/null
cmake --build "$native" --target wine_smoke_tests -j"$(nproc)"
ctest --test-dir "$native" -R Wine --output-on-failure --timeout 300
