#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links statically (SDL2, libogg, libvorbis,
# giflib, the decoders' opus, opusfile, FLAC and libopenmpt, the resampler libsoxr, the loudness
# meter libebur128, zlib and libzip and, for the tests, GoogleTest and libopusenc) from Debian's
# own sources, and prints the prefix that holds them.
#
#   scripts/windows-deps.sh
#
# It works in the windows preset's build folder (scripts/builds.sh). The sources come through
# apt-get source in a private apt configuration there (scripts/debian-sources.sh). The prefix
# lies in $XDG_CACHE_HOME/glasswing-win-deps/<key> (override the folder with
# GLASSWING_WINDOWS_DEPS), keyed by the source package versions, GoogleTest's version and the
# scripts (scripts/deps-pieces.sh), and is reused whenever it is complete. SDL2 is built with
# only what the musicdisk uses: video, events, audio, threads and timers, static only;
# libopenmpt with the library alone (no player, examples or tests, none of the sound outputs or
# the MP3, FLAC and libsndfile sample decoders), its Vorbis samples read with the libvorbis
# built here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/builds.sh
. "$root/scripts/builds.sh"
# shellcheck source=scripts/deps-pieces.sh
. "$root/scripts/deps-pieces.sh"
name=windows-deps
build=$(build_dir windows)
triple=x86_64-w64-mingw32
jobs=${GLASSWING_JOBS:-2}
sources=(libsdl2 libogg libvorbis giflib opus opusfile flac libopenmpt libopusenc libsoxr libebur128 zlib libzip)
cc=$triple-gcc-posix
ar=$triple-ar
configure_with=()
make_with=()
cmake_with=()
configure_args=(--host="$triple" CC="$cc" CXX="$triple-g++-posix" CXXFLAGS=-O2)

# The key: what the sources are, which GoogleTest, and how they are built.
deps_prefix "${GLASSWING_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/glasswing-win-deps}" \
  "googletest $(dpkg-query -W -f='${Version}' googletest)" "$(cat "$root/cmake/MingwToolchain.cmake")"
cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" -DGLASSWING_WINDOWS_PREFIX="$prefix")
deps_fetch

step "libogg" autotools "$(folder libogg)"
# With the floating-point options Debian's own build of libvorbis gets on x86 Linux (its
# configure gives them to Linux hosts only): without them the decode differs from the Linux one
# in the last bit of a few samples.
step "libvorbis" autotools "$(folder libvorbis)" --disable-docs --disable-examples --disable-oggtest \
  --with-ogg="$prefix" CFLAGS="-O2 -ffast-math -mno-ieee-fp"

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
  (cd "$dir" && ./configure --host=$triple --prefix="$prefix" --disable-shared --enable-static \
    CC=$cc CFLAGS=-O2 PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= \
    --with-ogg="$prefix" --disable-cpplibs --disable-programs --disable-examples --disable-doxygen-docs \
    --disable-stack-smash-protection --disable-fortify-source --disable-oggtest --disable-version-from-git &&
    make -C src/libFLAC -j"$jobs" install && make -C include install)
}
step "FLAC" flac
# The static libFLAC's headers declare its functions as a DLL's unless FLAC__NO_DLL is defined
# (FLAC's own CMake build gives it to static users; its pkg-config file does not).
step "FLAC's pkg-config file" sed -i 's/^Cflags: .*/& -DFLAC__NO_DLL/' "$prefix/lib/pkgconfig/flac.pc"
step "libopenmpt" autotools "$(folder libopenmpt)" --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc --without-zlib --without-mpg123 --without-portaudio --without-portaudiocpp \
  --without-pulseaudio --without-sndfile --without-flac --without-sdl2
step "giflib" giflib
step "libsoxr" soxr
step "libebur128" ebur128
step "zlib" zlib CHOST=$triple CC=$cc AR=$ar RANLIB=$triple-ranlib
step "libzip" libzip

sdl=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
  -DSDL_RENDER=OFF -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF
  -DSDL_OPENGL=OFF -DSDL_WASAPI=ON -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
step "SDL2" cmake_library "$(folder libsdl2)" "${sdl[@]}"
step "GoogleTest" cmake_library /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

deps_done
