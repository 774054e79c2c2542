#!/usr/bin/env bash
# Starts the musicdisk for a few seconds as a person would, and checks that it played: COMMAND
# runs in FOLDER on a private Xvfb with SDL's disk audio driver; once its window shows, it plays
# for a few seconds, then gets Escape. It must exit with status 1, having written sound that is
# not all silence.
#
#   scripts/play-briefly.sh FOLDER COMMAND [ARGUMENT...]
#
# Needs Xvfb and xdotool (scripts/setup.sh installs both).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 FOLDER COMMAND [ARGUMENT...]" >&2; exit 2; }
folder=$1
shift
seconds=3

scratch=$(mktemp -d)
xvfb=""
player=""
finish() {
  [ -z "$player" ] || kill "$player" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

(cd "$folder" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/sound.raw" \
    XDG_CONFIG_HOME="$scratch/config" "$@") &
player=$!
if ! timeout 20 xdotool search --sync --onlyvisible --class glasswing >/dev/null; then
  echo "no window of glasswing appeared within 20 s" >&2
  exit 1
fi
sleep "$seconds"
xdotool key Escape
status=0
if ! timeout 20 tail --pid="$player" -f /dev/null; then
  echo "glasswing did not quit within 20 s of Escape" >&2
  exit 1
fi
wait "$player" || status=$?
player=""
if [ "$status" -ne 1 ]; then
  echo "glasswing exited with status $status after Escape, not 1" >&2
  exit 1
fi
bytes=$(stat -c %s "$scratch/sound.raw" 2>/dev/null || echo 0)
if [ "$bytes" -eq 0 ] || cmp -s -n "$bytes" "$scratch/sound.raw" /dev/zero; then
  echo "glasswing wrote no sound in $seconds s" >&2
  exit 1
fi
echo "glasswing played $bytes bytes of sound and quit with status 1 on Escape"
