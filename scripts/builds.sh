# shellcheck shell=bash
# shellcheck disable=SC2154 # root is the caller's
# The build folders, named by the presets of CMakePresets.json (default, release, asan, tsan,
# fuzz, deb, windows, web): the one way every script names a build. Sourced by the scripts;
# `root` must be the source folder.
#
#   build_dir PRESET                 the preset's folder: $GLASSWING_BUILD_<PRESET> (the name in
#                                    upper case, e.g. GLASSWING_BUILD_WINDOWS) when that is set,
#                                    (relative to the source folder), else the preset's
#                                    binaryDir
#   configure PRESET [CMAKE_OPTION...]   cmake --preset PRESET into that folder, warnings as errors
build_dir() {
  local variable dir
  variable=GLASSWING_BUILD_$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')
  if [ -n "${!variable:-}" ]; then
    dir=${!variable}
  else
    dir=$(sed -n "/\"name\": \"$1\"/,/binaryDir/ s|.*\"binaryDir\": \"\${sourceDir}/\([^\"]*\)\".*|\1|p" \
      "$root/CMakePresets.json")
    [ -n "$dir" ] || { echo "no build preset '$1' in CMakePresets.json" >&2; exit 2; }
    dir=$root/$dir
  fi
  mkdir -p "$dir" && (cd "$dir" && pwd)
}

configure() {
  local preset=$1
  shift
  cmake -S "$root" --preset "$preset" -B "$(build_dir "$preset")" -DGLASSWING_WERROR=ON "$@" >/dev/null
}
