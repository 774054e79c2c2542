#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links statically (SDL2, libogg, libvorbis,
# giflib and, for the tests, GoogleTest) from Debian's own sources, and prints the prefix that
# holds them.
#
#   scripts/windows-deps.sh BUILD_DIR
#
# The sources come through apt-get source in a private apt configuration under BUILD_DIR/apt
# (deb-src lines mirroring the machine's Debian deb lines), so the machine's apt setup is left as
# it is. The prefix lies in $XDG_CACHE_HOME/glasswing-win-deps/<key> (override the folder with
# GLASSWING_WINDOWS_DEPS), keyed by the source package versions, GoogleTest's version and this
# script, and is reused whenever it is complete. SDL2 is built with only what the musicdisk
# uses: video, events, audio, threads and timers, static only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
triple=x86_64-w64-mingw32
jobs=${GLASSWING_JOBS:-2}
sources=(libsdl2 libogg libvorbis giflib)

# The private apt configuration: only Debian's archives, source indexes only.
apt_dir=$build/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep '/debian' | sed 's/^deb/deb-src/' \
    >>"$apt_dir/sources.list" || true
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  # One deb822 stanza a paragraph; keep those of Debian's archives, as source stanzas.
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*\/debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
    >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1" -q)
apt-get "${apt_opts[@]}" update >"$apt_dir/update.log" 2>&1 || {
  echo "windows-deps: apt-get update of the source indexes failed:" >&2
  cat "$apt_dir/update.log" >&2
  exit 1
}

# The key: what the sources are, which GoogleTest, and how they are built.
dscs=()
for p in "${sources[@]}"; do
  dsc=$(apt-get "${apt_opts[@]}" source --print-uris "$p" | awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [ -n "$dsc" ] || { echo "windows-deps: no source package $p in the archive" >&2; exit 1; }
  dscs+=("$dsc")
done
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
key=$( (printf '%s\n' "${dscs[@]}" "googletest $gtest_version"; cat "$0" "$root/cmake/MingwToolchain.cmake") |
  sha256sum | cut -c1-16)
cache=${GLASSWING_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/glasswing-win-deps}
prefix=$cache/$key
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

src=$build/deps-src
# Built in place (the libraries' pkg-config files name their prefix); complete only at the end.
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix"
stage=$prefix
(cd "$src" && apt-get "${apt_opts[@]}" source "${sources[@]}" >"$src/source.log" 2>&1) || {
  echo "windows-deps: apt-get source failed:" >&2
  cat "$src/source.log" >&2
  exit 1
}
folder() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }
log=$build/deps-build.log
: >"$log"
step() {
  echo "windows-deps: $1" >&2
  shift
  "$@" >>"$log" 2>&1 || { echo "windows-deps: failed; the end of $log:" >&2; tail -n 40 "$log" >&2; exit 1; }
}
autotools() {
  (cd "$1" && ./configure --host=$triple --prefix="$stage" --disable-shared --enable-static \
    CC=$triple-gcc-posix CFLAGS=-O2 PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" "${@:2}" &&
    make -j"$jobs" && make install)
}
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" -DCMAKE_INSTALL_PREFIX="$stage"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$stage")

step "libogg" autotools "$(folder libogg)"
# With the floating-point options Debian's own build of libvorbis gets on x86 Linux (its
# configure gives them to Linux hosts only): without them the decode differs from the Linux one
# in the last bit of a few samples.
step "libvorbis" autotools "$(folder libvorbis)" --disable-docs --disable-examples --disable-oggtest \
  --with-ogg="$stage" CFLAGS="-O2 -ffast-math -mno-ieee-fp"

giflib() {
  local dir objects=()
  dir=$(folder giflib)
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    $triple-gcc-posix -O2 -c "$dir/$c.c" -o "$dir/$c.o"
    objects+=("$dir/$c.o")
  done
  mkdir -p "$stage/lib" "$stage/include"
  $triple-ar rcs "$stage/lib/libgif.a" "${objects[@]}"
  cp "$dir/gif_lib.h" "$stage/include/"
}
step "giflib" giflib

sdl=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
  -DSDL_RENDER=OFF -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF
  -DSDL_OPENGL=OFF -DSDL_WASAPI=ON -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
step "SDL2" bash -c 'cmake -S "$1" -B "$1/build" "${@:2}" && cmake --build "$1/build" -j'"$jobs"' &&
  cmake --install "$1/build"' _ "$(folder libsdl2)" "${toolchain[@]}" "${sdl[@]}"
step "GoogleTest" bash -c 'cmake -S /usr/src/googletest -B "$1" "${@:2}" && cmake --build "$1" -j'"$jobs"' &&
  cmake --install "$1"' _ "$build/deps-gtest" "${toolchain[@]}" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

touch "$prefix/complete"
echo "$prefix"
