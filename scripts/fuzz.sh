#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a while, starting from generated tracks of every format, the skin's pictures,
# the scene's texts and disk manifests (plus whatever corpus earlier runs in the same build folder kept). A finding stops the run
# with the input saved as <build>/crash-<target>-*; it then belongs in tests/fixtures/ with a test.
#
# The build is the fuzz preset's (scripts/builds.sh names its folder).
#   GLASSWING_FUZZ_SECONDS    seconds per target (default 60)
#   GLASSWING_FUZZ_TARGETS    which targets (default "track gif text decoder disk")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/builds.sh
. scripts/builds.sh
scripts/setup.sh
build=$(build_dir fuzz)
seconds=${GLASSWING_FUZZ_SECONDS:-60}
cmake -S . --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz -j"$(nproc)"
"$build/fuzz/make_fuzz_seeds" "$build/fuzz-seeds"

# libvorbisfile's own leaks on malformed chains are suppressed (see .ci/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
for target in ${GLASSWING_FUZZ_TARGETS:-track gif text decoder disk}; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    log="$build/fuzz-$target.log"
    # Ten seconds per input at most: every target handles an input in milliseconds. The log (the
    # targets say on stderr what they refuse, thousands of times a second) is shown only in part.
    # Debian's libvorbis has no frame pointers, so a block it allocates for libvorbisfile is
    # recorded with a stack that ends in libvorbis and the suppression above cannot see
    # libvorbisfile in it: the targets that read Ogg record whole stacks (about a third as fast).
    unwind=1
    case $target in track | decoder) unwind=0 ;; esac
    if ! ASAN_OPTIONS="fast_unwind_on_malloc=$unwind" \
        "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crash-$target-" "$corpus" "$build/fuzz-seeds/$target" 2>"$log"; then
        tail -n 80 "$log"
        echo "fuzzing $target found a fault; the input is in $build/crash-$target-*" >&2
        exit 1
    fi
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$log")"
done
