/*
 * Finds the decoder row for a track from its opening bytes, and words for a file that no row
 * takes. One read fetches as many bytes as the neediest row asks for, and the rows' sniff
 * functions judge that same head in list order until one accepts. FileHead's helpers compare marks
 * only within the bytes really read, so short files simply fail to match. The source is rewound
 * after each sniff, ready for the decoder to open.
 */
#include "audio/decoders/TrackFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace audio {
namespace {

// An Ogg page header is 27 bytes and a segment table of up to 255; the first packet's
// identification header follows.
constexpr std::size_t oggHeaderBytes = 27, id3HeaderBytes = 10;

std::string otherFormat(const FileHead& head) {
    if (head.startsWith(0, "OggS"))
        return head.size < oggHeaderBytes ? "a cut-off Ogg file"
                                          : "an Ogg stream of neither Vorbis, Opus nor FLAC";
    if (head.startsWith(0, "RIFF") && head.startsWith(8, "WAVE")) return "a WAV file";
    if (head.startsWith(0, "FORM") && head.startsWith(8, "AIFF")) return "an AIFF file";
    // Without a tag, eleven set bits mark an MPEG audio frame: 0xFF, then for example 0xFB, whose
    // top three bits are set.
    if (head.startsWith(0, "ID3") ||
        (head.size >= 2 && head.bytes[0] == 0xFF && (head.bytes[1] & 0xE0) == 0xE0))
        return "an MP3 file";
    return head.size == 0 ? "an empty file" : "no format it knows";
}

} // namespace

bool FileHead::startsWith(std::size_t at, std::string_view mark) const {
    return size >= at + mark.size() && std::memcmp(bytes + at, mark.data(), mark.size()) == 0;
}

bool FileHead::oggPacketStartsWith(std::string_view mark) const {
    if (!startsWith(0, "OggS") || size < oggHeaderBytes) return false;
    // The header's last byte counts the segment table's one-byte entries. With one entry the
    // packet starts at 27 + 1 = 28.
    return startsWith(oggHeaderBytes + bytes[oggHeaderBytes - 1], mark);
}

// The tag's size is four 7-bit bytes; a footer adds 10.
std::size_t FileHead::afterId3() const {
    if (!startsWith(0, "ID3") || size < id3HeaderBytes) return 0;
    std::size_t tag = 0;
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the result is 267, or 277 with a footer. It
    // may lie past the bytes held in the head.
    for (std::size_t i = 6; i < 10; ++i) tag = (tag << 7) | (bytes[i] & 0x7F);
    const bool footer = (bytes[5] & 0x10) != 0;
    return id3HeaderBytes + tag + (footer ? id3HeaderBytes : 0);
}

const DecoderFormat* sniffTrackFormat(DecoderSource& source, std::string& what) {
    std::size_t wanted = 0;
    for (const DecoderFormat* format : decoderFormats()) wanted = std::max(wanted, format->headBytes);
    std::vector<unsigned char> bytes(wanted);
    const std::size_t size = source.read(bytes.data(), bytes.size());
    const FileHead head{bytes.data(), size, source.size(), source};
    const DecoderFormat* found = nullptr;
    for (const DecoderFormat* format : decoderFormats()) {
        const bool yes = format->sniff(head);
        // This comes before the match is acted on, so an accepted file is at its start too.
        if (!source.seek(0, SEEK_SET)) {
            what = "a file that cannot be read again from its start";
            return nullptr;
        }
        if (yes) {
            found = format;
            break;
        }
    }
    if (found == nullptr) what = source.failed() ? "a file that cannot be read" : otherFormat(head);
    return found;
}

std::string playedFormats() {
    std::vector<std::string> names;
    for (const DecoderFormat* format : decoderFormats())
        if (std::find(names.begin(), names.end(), format->name) == names.end())
            names.emplace_back(format->name);
    std::string words;
    // Three names become "A, B and C", two "A and B".
    for (std::size_t i = 0; i < names.size(); ++i)
        words += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return words;
}

} // namespace audio
