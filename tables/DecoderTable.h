// The track decoders' fixed numbers: the rate tracker modules are rendered at when the caller
// names none, the largest module read into memory, and how many gaps or fruitless steps of a
// damaged stream one read may pass before it hands back what it has.
//
// One source for the decoders, their tests and the fuzz targets. Header only, no dependencies.
#pragma once

#include <cstddef>

namespace tables {

struct DecoderTable {
    // A module has no rate of its own: libopenmpt renders it at the device's. 48 kHz is what
    // desktop sound servers run at, so nothing is resampled twice.
    long moduleRate;
    // libopenmpt reads a module whole; the largest known ones (IT with long samples) are tens of
    // megabytes.
    std::size_t maxModuleBytes;
    // A gap (a hole of a damaged Ogg stream) uses up at least one page; so many in one read
    // means a broken stream, and the read returns short. The same bound holds FLAC frames that
    // decode to nothing (lost sync on damage).
    int maxGapsPerRead;
    // opusfile decodes every Opus stream at 48 kHz, whatever rate its header names.
    long opusRate;
};
inline constexpr DecoderTable decoderTable{48000, std::size_t{64} << 20, 64, 48000};

} // namespace tables
