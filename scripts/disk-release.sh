#!/usr/bin/env bash
# Ships a disk: checks it as the musicdisk reads it (glasswing --check, whose lines and status
# stop the release), then makes two archives in OUT_DIR (default: the working folder):
#
#   NAME-windows.zip          glasswing.exe (static) with the disk beside it as disk/, so it
#                             starts straight into the disk
#   NAME-linux-x86_64.tar.gz  the Linux glasswing, start.sh that plays the disk beside it, the
#                             disk as disk/, and a readme naming the Debian packages it needs
#
#   scripts/disk-release.sh DIR [OUT_DIR]
#
# NAME is the disk's title (or else its folder's name) in file-name-safe characters, 64 at most.
# The archives hold the disk as release_disk (release-pieces.sh) copies it, each file left out
# named on a line, and that copy is checked again before it is packed. The builds are made as
# scripts/windows-release.sh makes them, in the release and the windows preset's folders, unless
# GLASSWING_BUILD_RELEASE and GLASSWING_BUILD_WINDOWS (scripts/builds.sh) both name a Linux and a
# Windows build, which are then taken as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "Usage: $0 DIR [OUT_DIR]" >&2
  exit 2
fi
# shellcheck source=scripts/release-pieces.sh
. "$root/scripts/release-pieces.sh"
disk=$1
[ -f "$disk" ] && [ "$(basename "$disk")" = disk.toml ] && disk=$(dirname "$disk")
[ -d "$disk" ] || { echo "disk-release: $(release_shown "$disk") is not a folder" >&2; exit 2; }
# Resolved, links and all, so that an OUT_DIR inside the disk is caught whichever way it is named.
disk=$(realpath -e -- "$disk")
out=$(realpath -m -- "${2:-.}")
case "$out/" in
"$disk"/*) echo "disk-release: the archives would land inside the disk ($(release_shown "$out")); name another OUT_DIR" >&2; exit 2 ;;
esac
mkdir -p "$out"
# shellcheck source=scripts/builds.sh
. "$root/scripts/builds.sh"
native=$(cd "$root" && build_dir release)
windows=$(cd "$root" && build_dir windows)
if [ -n "${GLASSWING_BUILD_RELEASE:-}" ] && [ -n "${GLASSWING_BUILD_WINDOWS:-}" ]; then
  build_windows=false
  for built in "$native/glasswing" "$windows/glasswing.exe"; do
    [ -f "$built" ] || { echo "disk-release: no $built: build it first" >&2; exit 1; }
  done
else
  build_windows=true
  # The Linux binary first: a disk with problems is told so before the long Windows build.
  "$root/scripts/setup.sh" windows
  [ -f "$native/CMakeCache.txt" ] || configure release
  cmake --build "$native" --target glasswing -j"${GLASSWING_JOBS:-$(nproc)}"
fi

status=0
"$native/glasswing" --check "$disk" || status=$?
if [ "$status" -ne 0 ]; then
  echo "disk-release: $(release_shown "$disk") has problems (above); no archive made" >&2
  exit "$status"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What ships is the copy, checked as it is: a file the disk needs that the copy left out stops it.
release_disk "$disk" "$work/disk"
"$native/glasswing" --check "$work/disk" >/dev/null || {
  echo "disk-release: the disk as released lacks what it needs (above); no archive made" >&2
  exit 2
}
if $build_windows; then
  "$root/scripts/windows-build.sh" release -DBUILD_TESTING=OFF
fi

# The disk's top-level title (a basic or literal string), read before the first table.
title=$(awk '/^[[:space:]]*\[/ { exit }
  /^[[:space:]]*title[[:space:]]*=/ {
    sub(/^[^=]*=[[:space:]]*/, ""); q = substr($0, 1, 1)
    if (q == "\"" || q == "'\''") { rest = substr($0, 2); print substr(rest, 1, index(rest, q) - 1) }
    exit
  }' "$disk/disk.toml")
name=$(release_name "$title" "$disk")

stage=$work/$name-windows
release_exe "$windows" "$stage"
cp -R "$work/disk" "$stage/disk"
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
  printf '%s\n' "${text//@TITLE@/"$(release_shown "${title:-$name}")"}"
}
stage=$work/$name-linux-x86_64
mkdir -p "$stage"
strip -o "$stage/glasswing" "$native/glasswing"
fill "$root/data/disk-release/start.sh.in" >"$stage/start.sh"
chmod 755 "$stage/start.sh"
fill "$root/data/disk-release/README.txt.in" >"$stage/README.txt"
cp -R "$work/disk" "$stage/disk"
tar -C "$work" --owner=0 --group=0 --sort=name -czf "$out/$name-linux-x86_64.tar.gz" "$name-linux-x86_64"

for archive in "$name-windows.zip" "$name-linux-x86_64.tar.gz"; do
  echo "$out/$archive: $(du -h "$out/$archive" | cut -f1)"
done
