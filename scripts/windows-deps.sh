#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links statically (SDL2, libogg, libvorbis,
# giflib, the decoders' opus, opusfile, FLAC and libopenmpt and, for the tests, GoogleTest and
# libopusenc) from Debian's own sources, and prints the prefix that holds them.
#
#   scripts/windows-deps.sh BUILD_DIR
#
# The sources come through apt-get source in a private apt configuration under BUILD_DIR/apt
# (scripts/debian-sources.sh). The prefix lies in $XDG_CACHE_HOME/glasswing-win-deps/<key>
# (override the folder with GLASSWING_WINDOWS_DEPS), keyed by the source package versions, GoogleTest's version and this
# script, and is reused whenever it is complete. SDL2 is built with only what the musicdisk
# uses: video, events, audio, threads and timers, static only; libopenmpt with the library alone
# (no player, examples or tests, none of the sound outputs or the MP3, FLAC and libsndfile
# sample decoders), its Vorbis samples read with the libvorbis built here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
triple=x86_64-w64-mingw32
jobs=${GLASSWING_JOBS:-2}
sources=(libsdl2 libogg libvorbis giflib opus opusfile flac libopenmpt libopusenc)

# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"
debian_sources_setup "$build" windows-deps

# The key: what the sources are, which GoogleTest, and how they are built.
mapfile -t dscs < <(debian_source_dscs "${sources[@]}")
[ ${#dscs[@]} -eq ${#sources[@]} ] || exit 1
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
    CC=$triple-gcc-posix CXX=$triple-g++-posix CFLAGS=-O2 CXXFLAGS=-O2 \
    PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH= "${@:2}" &&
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

# mingw-w64's stack protector and fortified string functions need libssp, which a static program
# would have to carry: opus and FLAC are built without them (opus adds _FORTIFY_SOURCE unless it
# is defined already).
step "opus" autotools "$(folder opus)" --disable-doc --disable-extra-programs --disable-stack-protector \
  CPPFLAGS=-D_FORTIFY_SOURCE=0
step "opusfile" autotools "$(folder opusfile)" --disable-http --disable-examples --disable-doc
step "libopusenc" autotools "$(folder libopusenc)" --disable-examples --disable-doc
# libFLAC and its headers alone: Debian's patch of the documentation's Makefile.am would have
# the whole tree's make run automake.
flac() {
  local dir
  dir=$(folder flac)
  (cd "$dir" && ./configure --host=$triple --prefix="$stage" --disable-shared --enable-static \
    CC=$triple-gcc-posix CFLAGS=-O2 PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH= \
    --with-ogg="$stage" --disable-cpplibs --disable-programs --disable-examples --disable-doxygen-docs \
    --disable-stack-smash-protection --disable-fortify-source --disable-oggtest --disable-version-from-git &&
    make -C src/libFLAC -j"$jobs" install && make -C include install)
}
step "FLAC" flac
# The static libFLAC's headers declare its functions as a DLL's unless FLAC__NO_DLL is defined
# (FLAC's own CMake build gives it to static users; its pkg-config file does not).
step "FLAC's pkg-config file" sed -i 's/^Cflags: .*/& -DFLAC__NO_DLL/' "$stage/lib/pkgconfig/flac.pc"
step "libopenmpt" autotools "$(folder libopenmpt)" --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc --without-zlib --without-mpg123 --without-portaudio --without-portaudiocpp \
  --without-pulseaudio --without-sndfile --without-flac --without-sdl2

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
