#!/usr/bin/env bash
# Ships a disk: checks it as the musicdisk reads it (glasswing --check, whose lines and status
# stop the release), then makes two archives in OUT_DIR (default: the working folder):
#
#   NAME-windows.zip          glasswing.exe (static) with the disk beside it as disk/, so it
#                             starts straight into the disk
#   NAME-linux-x86_64.tar.gz  the Linux glasswing, start.sh that plays the disk beside it, the
#                             disk as disk/, and a readme naming the Debian packages it needs
#
# Each disk/ carries loudness.figures, its tracks' loudness as the check measured it.
#
#   scripts/disk-release.sh DIR [OUT_DIR]
#
# NAME is the disk's title (or else its folder's name) in file-name-safe characters. The builds
# are made as scripts/windows-release.sh makes them, in build-native/ and build-windows/, unless
# GLASSWING_BUILD_DIR and GLASSWING_WINDOWS_DIR name a Linux and a Windows build to take as they
# are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "Usage: $0 DIR [OUT_DIR]" >&2
  exit 2
fi
disk=$1
[ -f "$disk" ] && [ "$(basename "$disk")" = disk.toml ] && disk=$(dirname "$disk")
[ -d "$disk" ] || { echo "disk-release: $disk is not a folder" >&2; exit 2; }
disk=$(cd "$disk" && pwd)
out=$(realpath -m "${2:-.}")
case "$out/" in
"$disk"/*) echo "disk-release: the archives would land inside the disk ($out); name another OUT_DIR" >&2; exit 2 ;;
esac
mkdir -p "$out"

# shellcheck source=scripts/release-pieces.sh
. "$root/scripts/release-pieces.sh"
if [ -n "${GLASSWING_BUILD_DIR:-}" ] && [ -n "${GLASSWING_WINDOWS_DIR:-}" ]; then
  native=$(cd "$GLASSWING_BUILD_DIR" && pwd)
  windows=$(cd "$GLASSWING_WINDOWS_DIR" && pwd)
  build_windows=false
  for built in "$native/glasswing" "$windows/glasswing.exe"; do
    [ -f "$built" ] || { echo "disk-release: no $built: build it first" >&2; exit 1; }
  done
else
  native=$root/build-native
  windows=$root/build-windows
  build_windows=true
  # The Linux binary first: a disk with problems is told so before the long Windows build.
  "$root/scripts/setup.sh" windows
  [ -f "$native/CMakeCache.txt" ] || cmake -S "$root" -B "$native" -DBUILD_TESTING=OFF -DGLASSWING_WERROR=ON >/dev/null
  cmake --build "$native" --target glasswing -j"${GLASSWING_JOBS:-$(nproc)}"
fi

# The check measures every track's loudness into a cache of its own, which the disk then ships
# as its figures (tables/LoudnessTable.h: shippedFileName), so a listener's first play is level.
figures=$(mktemp -d)
trap 'rm -rf "$figures"' EXIT
status=0
XDG_CACHE_HOME=$figures "$native/glasswing" --check "$disk" || status=$?
if [ "$status" -ne 0 ]; then
  echo "disk-release: $disk has problems (above); no archive made" >&2
  exit "$status"
fi
if $build_windows; then
  "$root/scripts/windows-build.sh" "$native" "$windows" -DBUILD_TESTING=OFF
fi

# The disk's top-level title (a basic or literal string), read before the first table.
title=$(awk '/^[[:space:]]*\[/ { exit }
  /^[[:space:]]*title[[:space:]]*=/ {
    sub(/^[^=]*=[[:space:]]*/, ""); q = substr($0, 1, 1)
    if (q == "\"" || q == "'\''") { rest = substr($0, 2); print substr(rest, 1, index(rest, q) - 1) }
    exit
  }' "$disk/disk.toml")
safe() { printf '%s' "$1" | tr -c 'A-Za-z0-9._-' '-' | sed 's/--*/-/g; s/^[-.]*//; s/-*$//'; }
name=$(safe "$title")
[ -n "$name" ] || name=$(safe "$(basename "$disk")")
[ -n "$name" ] || name=disk

work=$(mktemp -d)
trap 'rm -rf "$work" "$figures"' EXIT
# The disk as it ships: every file of its folder, and the figures of its tracks' loudness.
ship_disk() {
  cp -RL "$disk" "$1"
  cp "$figures/glasswing/loudness" "$1/loudness.figures"
}

stage=$work/$name-windows
release_exe "$windows" "$stage"
ship_disk "$stage/disk"
release_zip "$stage" "$out/$name-windows.zip"

# The Debian packages of the libraries the Linux binary names itself (apt brings theirs).
packages() {
  local lib path candidate package found
  for lib in $(objdump -p "$native/glasswing" | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(ldd "$native/glasswing" | awk -v lib="$lib" '$1 == lib { print $3 }')
    found=
    for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
      package=$(dpkg-query -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1) && [ -n "$package" ] &&
        found=$package && break
    done
    [ -n "$found" ] || { echo "disk-release: $lib ($path) comes from no Debian package" >&2; exit 1; }
    echo "$found"
  done | sort -u | tr '\n' ' ' | sed 's/ $//'
}
needed=$(packages)
fill() {
  local text
  text=$(<"$1")
  text=${text//@PACKAGES@/"$needed"}
  printf '%s\n' "${text//@TITLE@/"${title:-$name}"}"
}
stage=$work/$name-linux-x86_64
mkdir -p "$stage"
strip -o "$stage/glasswing" "$native/glasswing"
fill "$root/data/disk-release/start.sh.in" >"$stage/start.sh"
chmod 755 "$stage/start.sh"
fill "$root/data/disk-release/README.txt.in" >"$stage/README.txt"
ship_disk "$stage/disk"
tar -C "$work" --owner=0 --group=0 --sort=name -czf "$out/$name-linux-x86_64.tar.gz" "$name-linux-x86_64"

for archive in "$name-windows.zip" "$name-linux-x86_64.tar.gz"; do
  echo "$out/$archive: $(du -h "$out/$archive" | cut -f1)"
done
