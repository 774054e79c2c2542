/*
 * Synthesizes tones and sweeps as interleaved floats and encodes them, works on finished files at
 * the level of Ogg pages, and decodes files again through libvorbisfile. The page functions patch
 * raw header bytes, so each of them recomputes the page checksum as its last change; a page with a
 * stale checksum would be skipped by libogg. writeChain combines these parts: it encodes one tone,
 * cuts it into pages and writes them out again for each link.
 */
#include "tests/support/OggFiles.h"

#include "loudness/Meter.h"
#include "tables/LoudnessTable.h"
#include "tools/oggenc/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vorbis/vorbisfile.h>

namespace testsupport {

TempDir::TempDir() {
    // A new folder in the system's temporary folder, under random names until one is free.
    std::random_device random;
    std::error_code error;
    do {
        // create_directory returns false without an error when the folder already exists, and only
        // then is another name tried; a real error ends the loop.
        dir = (std::filesystem::temp_directory_path() / ("glasswing-test-" + std::to_string(random())))
                  .string();
    } while (!std::filesystem::create_directory(dir, error) && !error);
}

TempDir::~TempDir() {
    std::filesystem::remove_all(dir);
}

void writeTone(const std::string& path, long rate, int channels, long frames, bool append, double pitch) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // On the second channel the first sine is 220 + 110 = 330 Hz, the same as the shared
            // one, so that channel is a single 330 Hz tone while the first is a chord.
            double t = pitch * static_cast<double>(i) / rate;
            samples[static_cast<size_t>(i * channels + c)] = static_cast<float>(
                0.3 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t) + 0.2 * std::sin(2 * M_PI * 330.0 * t));
        }
    // At the disk's loudness, so the musicdisk plays the tone as decoded, sample for sample.
    loudness::Meter meter(channels, rate);
    meter.add(samples.data(), frames);
    // The meter's result need not be finite, for instance for silence; the samples then keep their
    // level, since a gain worked out from it would ruin them.
    if (const double lufs = meter.integratedLufs(); std::isfinite(lufs)) {
        const float gain =
            static_cast<float>(loudness::fromDb(tables::loudnessLimits.defaultTargetLufs - lufs));
        for (float& s : samples) s *= gain;
    }
    OggEncoder encoder(path, channels, rate, 0.4f, append ? 2 : 1, append);
    encoder.write(samples.data(), frames);
    encoder.finish();
}

void writeSweep(const std::string& path, long rate, int channels, long frames) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    const double seconds = static_cast<double>(frames) / rate;
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            double t = static_cast<double>(i) / rate;
            // The phase of a linear sweep from f0 to f1 over the whole length.
            double f0 = 200.0 + 37.0 * c, f1 = 2000.0 + 37.0 * c;
            // The frequency at time t is the phase's derivative over 2 pi, f0 + (f1 - f0) * t /
            // seconds, which is why the squared term is halved. The first channel of a 10 second
            // sweep passes 1100 Hz at 5 seconds.
            double phase = 2 * M_PI * (f0 * t + (f1 - f0) * t * t / (2 * seconds));
            samples[static_cast<size_t>(i * channels + c)] = static_cast<float>(0.4 * std::sin(phase));
        }
    OggEncoder encoder(path, channels, rate, 0.4f, 1);
    encoder.write(samples.data(), frames);
    encoder.finish();
}

std::vector<std::string> oggPages(const std::string& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::vector<std::string> pages;
    ogg_page page;
    // A negative result means bytes were skipped to find the next page, so the loop goes on; 0
    // means no whole page is left, so a cut-off last page is not returned. The page points into
    // the sync buffer, hence the copy into a string before the next call.
    for (int r; (r = ogg_sync_pageout(&sync, &page)) != 0;)
        if (r > 0)
            pages.push_back(
                std::string(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len)) +
                std::string(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len)));
    ogg_sync_clear(&sync);
    return pages;
}

std::string holePage(long serial, long sequence) {
    // 27 fixed bytes and a segment table of one entry. The bytes not named are zero, including the
    // checksum field that is filled in at the end.
    unsigned char header[28] = {'O', 'g', 'g', 'S', 0, 0x01}; // version 0, continued packet
    for (int i = 6; i < 14; ++i) header[i] = 0xff;            // granule -1: no packet ends here
    for (int i = 0; i < 4; ++i) {
        // Both numbers are stored lowest byte first: sequence 258 becomes 2, 1, 0, 0.
        header[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
        header[18 + i] = static_cast<unsigned char>(sequence >> (8 * i));
    }
    header[26] = 1;   // one segment
    header[27] = 255; // of 255 bytes: the packet goes on
    unsigned char body[255];
    // The sequence number shifts the pattern, so neighbouring pages carry different bodies.
    for (int i = 0; i < 255; ++i) body[i] = static_cast<unsigned char>(i * 7 + sequence);
    ogg_page page{header, 28, body, 255};
    ogg_page_checksum_set(&page);
    return std::string(reinterpret_cast<char*>(header), 28) + std::string(reinterpret_cast<char*>(body), 255);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes must begin with a complete first page holding the identification header, as the
// offsets are taken from the start without a search.
std::string withStatedRate(const std::string& bytes, std::uint32_t rate) {
    std::string out = bytes;
    auto* page = reinterpret_cast<unsigned char*>(out.data());
    const long headerLength = 27 + page[26];
    // The packet: type 1, "vorbis", version (4 bytes), channels (1), rate (4, little-endian).
    for (int i = 0; i < 4; ++i) page[headerLength + 12 + i] = static_cast<unsigned char>(rate >> (8 * i));
    long bodyLength = 0;
    // A page does not store its body's length; it is the sum of the segment table's entries.
    for (int i = 0; i < page[26]; ++i) bodyLength += page[27 + i];
    ogg_page view{page, headerLength, page + headerLength, bodyLength};
    ogg_page_checksum_set(&view);
    return out;
}

void writeChain(const std::string& path, int links, long frames) {
    // One link is encoded; the others are its pages under serial numbers of their own (each page
    // checksummed again), which is what makes them separate links, and far quicker than encoding.
    const std::string first = path + ".link";
    writeTone(first, 44100, 2, frames);
    const std::vector<std::string> pages = oggPages(readBytes(first));
    std::filesystem::remove(first);
    std::ofstream out(path, std::ios::binary);
    for (int link = 0; link < links; ++link)
        for (std::string page : pages) {
            auto* bytes = reinterpret_cast<unsigned char*>(page.data());
            // The serial number fills bytes 14 to 17 of a page header. Links are numbered from 1,
            // and `page` is a copy, so `pages` stays as encoded for the next link.
            for (int i = 0; i < 4; ++i) bytes[14 + i] = static_cast<unsigned char>((link + 1) >> (8 * i));
            const long headerLength = 27 + bytes[26];
            ogg_page view{bytes, headerLength, bytes + headerLength,
                          static_cast<long>(page.size()) - headerLength};
            ogg_page_checksum_set(&view);
            out << page;
        }
}

std::string decodeAll(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    std::string out;
    char buffer[4096];
    int link = 0;
    for (;;) {
        // The arguments ask for little-endian, 16-bit, signed samples. A hole is a gap in the data
        // and decoding goes on after it; the end or another error stops the loop and keeps what
        // was decoded so far.
        long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ov_clear(&file);
    return out;
}

std::vector<float> decodeFloat(const std::string& path, int& channels, long& rate) {
    OggVorbis_File file;
    // When the file does not open, `channels` and `rate` keep the caller's values, so callers set
    // them beforehand.
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    vorbis_info* info = ov_info(&file, -1);
    channels = info->channels;
    rate = info->rate;
    std::vector<float> out;
    int link = 0;
    for (;;) {
        float** pcm = nullptr;
        // The samples come as one array per channel, owned by the decoder and valid until the next
        // read, so they are interleaved into `out` straight away.
        long n = ov_read_float(&file, &pcm, 4096, &link);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return out;
}

int openCount(const std::string& path) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // Each entry is a link to the file it has open. One that vanishes during the walk gives an
        // error and is passed over. The targets are absolute, so a relative `path` matches
        // nothing.
        auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == path) ++count;
    }
    return count;
}

} // namespace testsupport
