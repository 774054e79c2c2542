#include "audio/decoders/TrackFormat.h"

#include <algorithm>
#include <cstring>
#include <libopenmpt/libopenmpt.h>
#include <string_view>
#include <vector>

namespace audio {
namespace {

// An Ogg page header is 27 bytes and a segment table of up to 255; the first packet's
// identification header follows.
constexpr std::size_t oggHeaderBytes = 27, oggMaxSegments = 255, id3HeaderBytes = 10;

bool startsWith(const unsigned char* head, std::size_t size, std::size_t at, std::string_view mark) {
    return size >= at + mark.size() && std::memcmp(head + at, mark.data(), mark.size()) == 0;
}

TrackFormat oggFormat(const unsigned char* head, std::size_t size, std::string& what) {
    if (size < oggHeaderBytes) {
        what = "a cut-off Ogg file";
        return TrackFormat::unknown;
    }
    const std::size_t packet = oggHeaderBytes + head[oggHeaderBytes - 1];
    if (startsWith(head, size, packet, "\x01vorbis")) return TrackFormat::vorbis;
    if (startsWith(head, size, packet, "OpusHead")) return TrackFormat::opus;
    if (startsWith(head, size, packet,
                   "\x7f"
                   "FLAC"))
        return TrackFormat::oggFlac;
    what = "an Ogg stream of neither Vorbis, Opus nor FLAC";
    return TrackFormat::unknown;
}

// Where the data behind an ID3v2 tag begins (its size is four 7-bit bytes; a footer adds 10).
std::size_t afterId3(const unsigned char* head, std::size_t size) {
    if (!startsWith(head, size, 0, "ID3") || size < id3HeaderBytes) return 0;
    std::size_t tag = 0;
    for (int i = 6; i < 10; ++i) tag = (tag << 7) | (head[i] & 0x7F);
    const bool footer = (head[5] & 0x10) != 0;
    return id3HeaderBytes + tag + (footer ? id3HeaderBytes : 0);
}

bool probedModule(const unsigned char* head, std::size_t size, std::uint64_t fileSize) {
    int error = 0;
    const char* message = nullptr;
    const int result = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head, size,
                                                 fileSize, openmpt_log_func_silent, nullptr,
                                                 openmpt_error_func_ignore, nullptr, &error, &message);
    openmpt_free_string(message);
    return result == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

std::size_t probeBytes() {
    return openmpt_probe_file_header_get_recommended_size();
}

// Whether the bytes past the file's ID3v2 tag are the FLAC mark.
bool flacAfterTag(DecoderSource& source, const unsigned char* head, std::size_t size) {
    if (!startsWith(head, size, 0, "ID3")) return false;
    unsigned char mark[4] = {};
    return source.seek(static_cast<std::int64_t>(afterId3(head, size)), SEEK_SET) &&
           source.read(mark, sizeof mark) == sizeof mark && startsWith(mark, sizeof mark, 0, "fLaC");
}

std::string otherFormat(const unsigned char* head, std::size_t size) {
    if (startsWith(head, size, 0, "RIFF") && startsWith(head, size, 8, "WAVE")) return "a WAV file";
    if (startsWith(head, size, 0, "FORM") && startsWith(head, size, 8, "AIFF")) return "an AIFF file";
    if (startsWith(head, size, 0, "ID3") || (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
        return "an MP3 file";
    return size == 0 ? "an empty file" : "no format it knows";
}

} // namespace

TrackFormat sniffTrackFormat(DecoderSource& source, std::string& what) {
    std::vector<unsigned char> bytes(std::max(oggHeaderBytes + oggMaxSegments + 8, probeBytes()));
    const std::size_t size = source.read(bytes.data(), bytes.size());
    const unsigned char* head = bytes.data();
    const std::int64_t fileSize = source.size();
    TrackFormat format = TrackFormat::unknown;
    if (startsWith(head, size, 0, "OggS"))
        format = oggFormat(head, size, what);
    else if (startsWith(head, size, 0, "fLaC") || flacAfterTag(source, head, size))
        format = TrackFormat::flac;
    else if (size > 0 &&
             probedModule(head, size, static_cast<std::uint64_t>(std::max<std::int64_t>(fileSize, 0))))
        format = TrackFormat::module;
    else
        what = source.failed() ? "a file that cannot be read" : otherFormat(head, size);
    if (!source.seek(0, SEEK_SET)) {
        what = "a file that cannot be read again from its start";
        return TrackFormat::unknown;
    }
    return format;
}

} // namespace audio
