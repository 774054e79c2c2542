# shellcheck shell=bash
# shellcheck disable=SC2154 # the variables named below are the caller's
# What the cross builds of the libraries share (sourced by windows-deps.sh and web-deps.sh): the
# cache of built prefixes, the fetch of Debian's sources, the logged steps, and the builds that
# differ between the two only in the compilers the caller names.
#
# The caller sets `name` (its messages' prefix), `build` (its build folder), `sources` (the
# Debian source packages), `jobs`, and for the builds below `configure_with`/`make_with`/
# `cmake_with` (the wrappers of configure, make and cmake: empty, or Emscripten's), `configure_args`
# (what every configure gets: host, compilers), `cmake_args` (what every cmake configuration gets:
# toolchain), `cc` and `ar` (the C compiler and archiver of the target).
#
#   deps_prefix CACHE EXTRA...  sets `prefix` to CACHE/<key>, keyed by the source packages'
#                               versions, the EXTRA lines, the calling script and this file;
#                               prints it and exits when it is complete already
#   deps_fetch                  fetches the sources into `src` and empties `prefix`
#   deps_done                   marks `prefix` complete and prints it
#   folder PACKAGE              the unpacked source folder of PACKAGE
#   step TITLE COMMAND...       runs COMMAND into the build log; on failure shows its end
#   autotools DIR ARG...        configure (static, into `prefix`), make, make install
#   cmake_library DIR ARG...    a CMake project of DIR, static, built and installed into `prefix`
#   giflib, zlib, soxr, ebur128, libzip ARG...   those libraries (ARG: their extra options)

# shellcheck source=scripts/debian-sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

deps_prefix() {
  local cache=$1 key dscs
  shift
  debian_sources_setup "$build" "$name"
  mapfile -t dscs < <(debian_source_dscs "${sources[@]}")
  [ ${#dscs[@]} -eq ${#sources[@]} ] || exit 1
  key=$( (printf '%s\n' "${dscs[@]}" "$@"; cat "$0" "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)
  prefix=$cache/$key
  if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
  fi
}

deps_fetch() {
  src=$build/deps-src
  log=$build/deps-build.log
  # Built in place (the libraries' pkg-config files name their prefix); complete only at the end.
  rm -rf "$src" "$prefix"
  mkdir -p "$src" "$prefix"
  (cd "$src" && apt-get "${apt_opts[@]}" source "${sources[@]}" >"$src/source.log" 2>&1) || {
    echo "$name: apt-get source failed:" >&2
    cat "$src/source.log" >&2
    exit 1
  }
  : >"$log"
}

deps_done() {
  touch "$prefix/complete"
  echo "$prefix"
}

folder() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

step() {
  echo "$name: $1" >&2
  shift
  "$@" >>"$log" 2>&1 || {
    echo "$name: failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  }
}

autotools() {
  (cd "$1" && "${configure_with[@]}" ./configure --prefix="$prefix" --disable-shared --enable-static \
    CFLAGS=-O2 PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= "${configure_args[@]}" "${@:2}" &&
    "${make_with[@]}" make -j"$jobs" && "${make_with[@]}" make install)
}

cmake_library() {
  local dir=$1 out
  out=$src/$(basename "$1")-build
  "${cmake_with[@]}" cmake -S "$dir" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "${cmake_args[@]}" "${@:2}" &&
    cmake --build "$out" -j"$jobs" && cmake --install "$out"
}

# The library's C files alone (its build would make its tools and documentation too).
giflib() {
  local dir objects=()
  dir=$(folder giflib)
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    "$cc" -O2 -c "$dir/$c.c" -o "$dir/$c.o"
    objects+=("$dir/$c.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  "$ar" rcs "$prefix/lib/libgif.a" "${objects[@]}"
  cp "$dir/gif_lib.h" "$prefix/include/"
}

# zlib's own configure (no autotools): the static library, its header and pkg-config file.
zlib() {
  (cd "$(folder zlib)" && env CFLAGS=-O2 "$@" "${configure_with[@]}" ./configure --static --prefix="$prefix" &&
    "${make_with[@]}" make -j"$jobs" libz.a && "${make_with[@]}" make install)
}

# The resampler alone: no tests, no libsamplerate-like second library, no OpenMP (a static
# program would carry its runtime). Its CMake file writes soxr.pc for every system but Windows.
soxr() {
  local dir
  dir=$(folder libsoxr)
  sed -i 's/^elseif (NOT WIN32)$/else ()/' "$dir/src/CMakeLists.txt"
  cmake_library "$dir" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_LSR_BINDINGS=OFF -DWITH_OPENMP=OFF "$@"
}

ebur128() { cmake_library "$(folder libebur128)" "$@"; }

# Reading and writing archives with zlib's deflate alone: no encryption, bzip2, LZMA or zstd, no
# tools, tests or documentation.
libzip() {
  cmake_library "$(folder libzip)" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF "$@"
}
