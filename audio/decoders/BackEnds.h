// The decoder back ends, one a library, each a row of the list of formats (DecoderFormats.cpp),
// as SDL lists its audio drivers: the format's name, its test of the file's first bytes, and
// its open, which takes the source over and returns the decoder or null with the library's
// reason. openDecoder (Decoder.h) is the one caller: it tries the rows in the list's order and
// checks the result's rate and channels against the limits. A new format is its own file with
// its row, a line of the list and a line of CMake.
// Thread rule: the rows are constant; a sniff and an open run on the thread that opens.
#pragma once

#include "audio/decoders/Decoder.h"
#include "audio/decoders/DecoderSource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace audio {

// A file's first bytes, as the rows' sniffs read them.
struct FileHead {
    const unsigned char* bytes;
    std::size_t size;
    std::int64_t fileSize; // -1 when the system cannot tell
    DecoderSource& source; // for a look further in; left anywhere, the caller seeks back

    bool startsWith(std::size_t at, std::string_view mark) const;
    // Whether the file is an Ogg stream whose first packet begins with `mark`.
    bool oggPacketStartsWith(std::string_view mark) const;
    // Where the data behind a leading ID3v2 tag begins; 0 without one.
    std::size_t afterId3() const;
};

struct DecoderFormat {
    // What the format is called where Glasswing lists what it plays ("Ogg Vorbis").
    const char* name;
    // How many of the file's first bytes the sniff needs (fewer come of a shorter file).
    std::size_t headBytes;
    bool (*sniff)(const FileHead& head);
    std::unique_ptr<Decoder> (*open)(std::unique_ptr<DecoderSource> source, const DecoderOptions& options,
                                     std::string& reason);
};

// The rows, in the order they are tried: the first whose sniff says yes opens the file.
std::span<const DecoderFormat* const> decoderFormats();

} // namespace audio
