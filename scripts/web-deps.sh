#!/usr/bin/env bash
# Builds the C and C++ libraries the web build links (libogg, libvorbis, giflib, and the decoders'
# opus, opusfile, FLAC and libopenmpt) as static WebAssembly libraries with Debian's Emscripten, from Debian's own sources, and prints the prefix that holds
# them. Emscripten's own ports would be downloaded at build time, which a build must not need.
#
#   scripts/web-deps.sh BUILD_DIR
#
# The sources come through apt-get source in a private apt configuration under BUILD_DIR/apt
# (scripts/debian-sources.sh). The prefix lies in $XDG_CACHE_HOME/glasswing-web-deps/<key>
# (override the folder with GLASSWING_WEB_DEPS), keyed by the source package versions, the
# Emscripten version and this script, and is reused whenever it is complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${GLASSWING_JOBS:-2}
sources=(libogg libvorbis giflib opus opusfile flac libopenmpt)
# Emscripten's optimiser runs under node, which does not look in Debian's module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"
debian_sources_setup "$build" web-deps

mapfile -t dscs < <(debian_source_dscs "${sources[@]}")
[ ${#dscs[@]} -eq ${#sources[@]} ] || exit 1
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
key=$( (printf '%s\n' "${dscs[@]}" "emscripten $emscripten_version"; cat "$0") | sha256sum | cut -c1-16)
cache=${GLASSWING_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/glasswing-web-deps}
prefix=$cache/$key
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

src=$build/deps-src
# Built in place (the libraries' pkg-config files name their prefix); complete only at the end.
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix"
(cd "$src" && apt-get "${apt_opts[@]}" source "${sources[@]}" >"$src/source.log" 2>&1) || {
  echo "web-deps: apt-get source failed:" >&2
  cat "$src/source.log" >&2
  exit 1
}
folder() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }
log=$build/deps-build.log
: >"$log"
step() {
  echo "web-deps: $1" >&2
  shift
  "$@" >>"$log" 2>&1 || { echo "web-deps: failed; the end of $log:" >&2; tail -n 40 "$log" >&2; exit 1; }
}
autotools() {
  (cd "$1" && emconfigure ./configure --host=wasm32 --prefix="$prefix" \
    --disable-shared --enable-static CFLAGS=-O2 PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "${@:2}" &&
    emmake make -j"$jobs" && emmake make install)
}

step "libogg" autotools "$(folder libogg)"
step "libvorbis" autotools "$(folder libvorbis)" --disable-docs --disable-examples --disable-oggtest \
  --with-ogg="$prefix"

giflib() {
  local dir objects=()
  dir=$(folder giflib)
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    emcc -O2 -c "$dir/$c.c" -o "$dir/$c.o"
    objects+=("$dir/$c.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libgif.a" "${objects[@]}"
  cp "$dir/gif_lib.h" "$prefix/include/"
}
step "giflib" giflib

step "opus" autotools "$(folder opus)" --disable-doc --disable-extra-programs --disable-rtcd --disable-intrinsics
step "opusfile" autotools "$(folder opusfile)" --disable-http --disable-examples --disable-doc
# Native FLAC and FLAC in Ogg, through the libogg above; no command-line tools. The stack
# protector wants a guard symbol that WebAssembly has not.
flac() {
  emcmake cmake -S "$(folder flac)" -B "$src/flac-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF \
    -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a" \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
    -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF &&
    cmake --build "$src/flac-build" -j"$jobs" && cmake --install "$src/flac-build"
}
step "flac" flac
# Modules with Vorbis-compressed samples decode through the libvorbis above; zlib and mpg123
# (MO3 and MP3 samples) would be Emscripten ports, which are downloaded, so they are left out.
step "libopenmpt" autotools "$(folder libopenmpt)" --without-zlib --without-mpg123 --with-ogg --with-vorbis \
  --with-vorbisfile --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
  --without-flac --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc

touch "$prefix/complete"
echo "$prefix"
