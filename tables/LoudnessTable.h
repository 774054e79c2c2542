// The levelling's fixed numbers: the loudness a disk plays at unless its manifest names another,
// the true-peak ceiling no gain may push a track past, the bounds of the figures' cache, and the
// names of the cache file and of the figures a released disk ships with.
//
// One source for the loudness book, the manifest reader, the disk check, the track generator and
// the tests. Header only, no dependencies.
#pragma once

#include <cstddef>

namespace tables {

struct LoudnessLimits {
    // EBU R128 integrated loudness, in LUFS: where the built-in disk's tracks are mastered.
    double defaultTargetLufs;
    // A target a manifest may name: from the quietest that still leaves headroom to the loudest
    // that a true peak of -1 dBTP allows for music that is not a square wave.
    double lowestTargetLufs, highestTargetLufs;
    // No gain takes a track's true peak (dBTP, 4x oversampled) above this.
    double truePeakCeilingDb;
    // A track this close to the target already sits there (the built-in ones lie within 0.1 LU):
    // it plays as decoded, sample for sample, rather than a few hundredths of a decibel louder.
    double atTargetWithinLu;
};
inline constexpr LoudnessLimits loudnessLimits{-14.0, -40.0, -5.0, -1.0, 0.1};

struct LoudnessCacheLimits {
    // The cache keeps the figures of this many files at the most, the newest; older ones go.
    std::size_t maxEntries;
    // A cache file larger than this is no cache of ours and is not read.
    std::size_t maxFileBytes;
    // The file in the cache folder ($XDG_CACHE_HOME/glasswing), and the one a released disk
    // ships beside its disk.toml (the same lines, read before the cache).
    const char* cacheFileName;
    const char* shippedFileName;
    // The modules' rate while they are measured (they have none of their own).
    long moduleRate;
    // A file is read whole for its key: one larger than this (hours of FLAC) is not measured and
    // plays as decoded; the track that plays first is looked up at once, on the thread that starts
    // it, only when it is smaller than `lookedUpAtOnceBytes` (some milliseconds of reading).
    unsigned long long maxKeyedBytes, lookedUpAtOnceBytes;
};
inline constexpr LoudnessCacheLimits loudnessCacheLimits{4096,  1 << 20,    "loudness", "loudness.figures",
                                                         44100, 1ull << 30, 64ull << 20};

} // namespace tables
