#!/usr/bin/env bash
# CI's fresh-root job: proves that the README's commands work on a Debian 12 machine that nothing
# else has touched, so that no package installed by hand hides a missing install step. It makes
# a new minimal bookworm root with mmdebstrap from this machine's apt sources, copies a clean
# `git archive HEAD` into it, and there (chroot, /proc mounted, /dev bound) runs what the README
# says: scripts/setup.sh, the plain configure (the default preset) and build, `glasswing --version`; then starts the
# musicdisk for a few seconds on an Xvfb with SDL's disk audio driver and quits it with Escape.
# The root is removed at the end, whatever happened. Each phase is timed; a phase that fails
# ends the job with its name and the last lines it printed.
#
# Run as root, from a git checkout (only what HEAD holds is tested):
#   scripts/fresh-root-test.sh [web] [windows]
# `web` and `windows` go on, in the same root, to make the browser's and the Windows release
# (scripts/web-release.sh, scripts/windows-release.sh), each from the packages its own scripts
# install: the cross-built libraries come from Debian's sources there too, with no cache.
#   GLASSWING_FRESH_ROOT_PARENT  the folder to make the root in (default /var/tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (it makes a root and chroots into it)" >&2; exit 2; }
for release in "$@"; do
  case $release in
  web | windows) ;;
  *) echo "$0: no release called '$release' (web, windows)" >&2; exit 2 ;;
  esac
done
scripts/setup.sh ci

work=$(mktemp -d "${GLASSWING_FRESH_ROOT_PARENT:-/var/tmp}/glasswing-fresh-root-XXXXXX")
root=$work/root
logs=$work/logs
mkdir -p "$logs"

# Everything still running inside the root (a process whose root is this folder) is ended, then
# the mounts are undone and the folder removed.
clean_up() {
  local pid mount
  for pid in /proc/[0-9]*; do
    if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then kill -9 "${pid#/proc/}" 2>/dev/null || true; fi
  done
  for mount in "$root/dev" "$root/proc"; do
    if mountpoint -q "$mount"; then umount "$mount" 2>/dev/null || umount -l "$mount"; fi
  done
  rm -rf --one-file-system "$work"
}
trap clean_up EXIT

times=()
# phase ID NAME COMMAND...: runs COMMAND with its output in logs/ID; on failure prints its end.
phase() {
  local log=$logs/$1 name=$2 status=0 start
  shift 2
  echo "fresh root: $name" >&2
  start=$(date +%s)
  "$@" >"$log" 2>&1 || status=$?
  times+=("$(printf '%-34s %4d s' "$name" $(($(date +%s) - start)))")
  if [ "$status" -ne 0 ]; then
    echo "fresh root: '$name' failed with status $status; its last lines:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      /bin/bash -euo pipefail -c "cd /root/glasswing && $1"
}

# The root's apt reads the same sources as this machine's, and reaches them the same way.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -qE '^[[:space:]]*(deb|Types:)' "$file" && sources+=("$file")
done
apt_options=()
for key in Acquire::Check-Valid-Until Acquire::Check-Date Acquire::http::Proxy Acquire::https::Proxy; do
  value=$(apt-config dump --no-empty --format '%v%n' "$key" | head -n1)
  [ -z "$value" ] || apt_options+=("--aptopt=$key \"$value\"")
done
echo "fresh root: apt sources ${sources[*]}, options: ${apt_options[*]:-none}" >&2
phase root "make a bookworm root (mmdebstrap)" \
  mmdebstrap --variant=apt "${apt_options[@]}" bookworm "$root" "${sources[@]}"

mkdir "$root/root/glasswing"
git archive HEAD | tar -x -C "$root/root/glasswing"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"

phase setup "scripts/setup.sh" in_root "scripts/setup.sh"
phase configure "configure (cmake --preset default)" in_root "cmake --preset default"
phase build "build (cmake --build build)" in_root 'cmake --build build -j"$(nproc)"'
phase version "glasswing --version" in_root "build/glasswing --version"
phase play "play for a few seconds, then Escape" in_root "scripts/play-briefly.sh build ./glasswing"

for release in "$@"; do
  phase "$release" "scripts/$release-release.sh" in_root "GLASSWING_JOBS=\$(nproc) scripts/$release-release.sh"
done
echo "fresh root: $(cat "$logs/version")"
echo "fresh root: $(tail -n1 "$logs/play")"
printf '%s\n' "${times[@]}"
