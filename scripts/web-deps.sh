#!/usr/bin/env bash
# Builds the C and C++ libraries the web build links (libogg, libvorbis, giflib, the decoders'
# opus, opusfile, FLAC and libopenmpt, the resampler libsoxr, the loudness meter libebur128, zlib
# and libzip) as static WebAssembly libraries with Debian's Emscripten, from Debian's own
# sources, and prints the prefix that holds them. Emscripten's own ports would be downloaded at
# build time, which a build must not need.
#
#   scripts/web-deps.sh
#
# It works in the web preset's build folder (scripts/builds.sh). The sources come through
# apt-get source in a private apt configuration there (scripts/debian-sources.sh). The prefix
# lies in $XDG_CACHE_HOME/glasswing-web-deps/<key> (override the folder with
# GLASSWING_WEB_DEPS), keyed by the source package versions, the Emscripten version and the
# scripts (scripts/deps-pieces.sh), and is reused whenever it is complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/builds.sh
. "$root/scripts/builds.sh"
# shellcheck source=scripts/deps-pieces.sh
. "$root/scripts/deps-pieces.sh"
name=web-deps
build=$(build_dir web)
jobs=${GLASSWING_JOBS:-2}
sources=(libogg libvorbis giflib opus opusfile flac libopenmpt libsoxr libebur128 zlib libzip)
# Emscripten's optimiser runs under node, which does not look in Debian's module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cc=emcc
ar=emar
configure_with=(emconfigure)
make_with=(emmake)
cmake_with=(emcmake)
configure_args=(--host=wasm32)

deps_prefix "${GLASSWING_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/glasswing-web-deps}" \
  "emscripten $(dpkg-query -W -f='${Version}' emscripten)"
cmake_args=(-DCMAKE_FIND_ROOT_PATH="$prefix")
deps_fetch

step "libogg" autotools "$(folder libogg)"
step "libvorbis" autotools "$(folder libvorbis)" --disable-docs --disable-examples --disable-oggtest \
  --with-ogg="$prefix"
step "giflib" giflib
step "opus" autotools "$(folder opus)" --disable-doc --disable-extra-programs --disable-rtcd --disable-intrinsics
step "opusfile" autotools "$(folder opusfile)" --disable-http --disable-examples --disable-doc
# Native FLAC and FLAC in Ogg, through the libogg above; no command-line tools. The stack
# protector wants a guard symbol that WebAssembly has not.
step "flac" cmake_library "$(folder flac)" -DBUILD_CXXLIBS=OFF \
  -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a" \
  -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
  -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
# Modules with Vorbis-compressed samples decode through the libvorbis above; zlib and mpg123
# (MO3 and MP3 samples) would be Emscripten ports, which are downloaded, so they are left out.
step "libopenmpt" autotools "$(folder libopenmpt)" --without-zlib --without-mpg123 --with-ogg --with-vorbis \
  --with-vorbisfile --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
  --without-flac --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc
# WebAssembly has no SSE or AVX: the resampler's SIMD kernels are left out. Its plain FFT's table
# of callbacks holds functions of other types than they are called through (fewer parameters),
# which C on the desktop lets pass and WebAssembly stops at ("function signature mismatch"):
# they are given the parameters they are called with.
soxr_callbacks() {
  local file
  for file in "$(folder libsoxr)"/src/fft4g32.c "$(folder libsoxr)"/src/fft4g64.c; do
    sed -i -e 's/^static void \* null(void) {return 0;}$/static void * null(int length) {(void)length; return 0;}/' \
      -e 's/^static void nothing(void) {}$/static void nothing(void * setup) {(void)setup;}\
static void reorder(int length, void * setup, void * H, void * scratch) {(void)length; (void)setup; (void)H; (void)scratch;}/' \
      -e 's/^\(static void \(forward\|backward\) *(int length, void \* setup, double \* H\)) {\(.*\)}$/\1, void * scratch) {\3 (void)scratch;}/' \
      -e '/(fn_t)multiplier,/{n;s/(fn_t)nothing,/(fn_t)reorder,/}' "$file"
    grep -q '(fn_t)reorder,' "$file" && grep -q 'void \* scratch) {lsx_safe_rdft' "$file"
  done
}
step "libsoxr's callbacks" soxr_callbacks
step "libsoxr" soxr -DWITH_CR32S=OFF -DWITH_CR64S=OFF
step "libebur128" ebur128
step "zlib" zlib
# Emscripten's CMake cannot measure a type's size (it reads 9 bytes for off_t and size_t): they
# are given.
step "libzip" libzip -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4

deps_done
