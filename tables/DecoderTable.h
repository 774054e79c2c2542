// The track decoders' fixed numbers: the rates and channel counts a track may ask of the sound
// device, how far an Ogg file is read without a page, how many first bytes tell a format, the
// largest module read into memory, how many gaps or fruitless steps of a damaged stream one read
// may pass before it hands back what it has, and how long a track plays at most.
//
// One source for the decoders, their tests and the fuzz targets. Header only, no dependencies.
#pragma once

#include <cstddef>

namespace tables {

struct DecoderTable {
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
inline constexpr DecoderTable decoderTable{std::size_t{64} << 20, 64, 48000};

// What a track file may ask of the sound device. Below 8 kHz nothing is music, and above 192 kHz
// no sound card plays; outside these, rates still reach SDL, whose audio thread sleeps one period
// (1024 frames) at the file's rate, so a header saying 8 Hz would hold a device close for minutes.
// Only mono and stereo play (more channels are refused, not downmixed).
struct TrackFormatLimits {
    long minRate, maxRate;
    int minChannels, maxChannels;
};
inline constexpr TrackFormatLimits trackFormatLimits{8000, 192000, 1, 2};

// How far the decoder may read into a track file without meeting an Ogg page. A page is at most
// 65307 bytes, so an Ogg stream shows one in every 64 KiB it is read by; a mebibyte without one is
// not Ogg data (zeros appended, say), and libvorbisfile would otherwise scan all of it page by
// page: a minute and a half of a core for 4 GiB.
struct TrackScanLimits {
    long bytesWithoutPage;
};
inline constexpr TrackScanLimits trackScanLimits{1L << 20};

// How long one track plays at most: a module's song may last days (a 4 KB MOD of pattern delays
// lasts 88 hours) and a file may say anything of its length. Past the bound the track fades out
// over the last fadeSeconds and ends there. Two hours is longer than any album side or DJ set.
struct TrackPlayLimits {
    long maxSeconds;
    long fadeSeconds;
};
inline constexpr TrackPlayLimits trackPlayLimits{2 * 60 * 60, 5};

// How many of a file's first bytes its format is told by: an Ogg stream's codec by the page
// header (27 bytes), a segment table of up to 255 and the first 8 bytes of the first packet; a
// FLAC file by its mark or the 10-byte header of an ID3v2 tag in front of it.
inline constexpr std::size_t oggSniffBytes = 27 + 255 + 8, flacSniffBytes = 10;

} // namespace tables
