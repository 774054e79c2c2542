#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Glasswing need; with the
# argument `windows`, also those of the Windows build (cross compilers, the dependencies' source
# builds, Wine to test under, and the release's zip); with `ci`, also the tools of CI's
# packaging and fresh-root jobs (lintian, mmdebstrap); with `web`, those of the web build
# (Emscripten, the browser and node that its tests drive, the release's zip).
# Idempotent and silent when everything is already there; uses sudo only when not root.
set -euo pipefail

# libsystemd-dev: sdbus-c++'s pkg-config file requires libsystemd, and libsdbus-c++-dev does not
# bring it. procps: the tests' ps, which a minimal Debian root lacks.
packages=(
  build-essential cmake pkg-config clang-format clang libclang-rt-14-dev
  libsdl2-dev libegl-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libvorbis-dev libogg-dev libgif-dev libpng-dev
  # a disk's manifest, the decoders of every track format, the library the tests write Opus with
  # (libFLAC writes their FLAC), the packaged encoders, and real music by others (games'
  # ProTracker music, 1.5 MB, Impulse Tracker and Scream Tracker 3 music, 12 MB, and an Ogg
  # Vorbis piece, 3.6 MB, in a game of 20 MB with its dependencies)
  libtomlplusplus-dev libopenmpt-dev libopusfile-dev libflac-dev libopusenc-dev opus-tools flac
  tecnoballz-data pingus-data funnyboat
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev libxtst-dev libxrandr-dev
  xvfb xdotool x11-apps x11-utils openbox picom weston xwayland
  pulseaudio pulseaudio-utils
  libpulse-dev libasound2-dev libxss-dev
  libsdbus-c++-dev libsystemd-dev dbus dbus-x11 playerctl
  desktop-file-utils appstream groff-base dpkg-dev file procps
  # the README's tint of a skin, run as it is written there
  imagemagick
)
for wanted in "$@"; do
  case $wanted in
  windows)
    # Wine without its recommendations, but with what it needs to show windows on X11 and to give
    # a program OpenGL on a DIB (OSMesa).
    packages+=(
      gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix googletest
      wine wine64 libosmesa6 libgl1 libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2
      libxrender1 libxxf86vm1 icoutils zip unzip
    )
    ;;
  ci) packages+=(lintian mmdebstrap) ;;
  web)
    packages+=(emscripten nodejs chromium zip unzip python3)
    # npm comes with a node that is not Debian's own.
    command -v npm >/dev/null || packages+=(npm)
    ;;
  *)
    echo "$0: unknown argument '$wanted' (windows, ci, web)" >&2
    exit 2
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
