/*
 * Generates test tracks in memory and as files. The module builders fill a zeroed byte string at
 * fixed offsets, and the endless module is the ordinary one with some cells and its order count
 * overwritten. For the encoded formats, samples from the sweep become raw little-endian bytes,
 * which the Opus and FLAC encoders turn back into integers before handing them to their libraries.
 * Whatever is generated in memory can be saved with the plain byte writer.
 */
#include "tests/support/TrackFiles.h"

#include <FLAC/stream_encoder.h>
#include <cmath>
#include <fstream>
#include <opus/opusenc.h>

namespace testsupport {
namespace {

constexpr int moduleChannels = 4, patternRows = 64, cellBytes = 4, sampleHeaderBytes = 30, sampleCount = 31;
constexpr int squareBytes = 64;
// Amiga periods of C-2, E-2, G-2 and C-3.
constexpr int notePeriods[moduleChannels] = {428, 339, 285, 214};

// ProTracker words are big-endian: the high byte comes first.
void putWord(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// Packs one note cell into four bytes, with the sample number split over the high halves of the
// first and third. Sample 1 at period 428 (0x1AC) without an effect gives 01 AC 10 00. The whole
// cell is replaced, so a note and an effect put there separately would not add up.
void putCell(std::string& bytes, std::size_t at, int sample, int period, int effect, int parameter) {
    bytes[at] = static_cast<char>((sample & 0xF0) | ((period >> 8) & 0x0F));
    bytes[at + 1] = static_cast<char>(period & 0xFF);
    bytes[at + 2] = static_cast<char>(((sample & 0x0F) << 4) | effect);
    bytes[at + 3] = static_cast<char>(parameter);
}

std::size_t cellAt(std::size_t patternAt, int row, int channel) {
    return patternAt + static_cast<std::size_t>(row * moduleChannels + channel) * cellBytes;
}

// The raw little-endian signed PCM of `bits` bits as samples again.
std::vector<FLAC__int32> samplesOf(const std::string& raw, int bits) {
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    std::vector<FLAC__int32> samples(raw.size() / width);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < width; ++b)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw[i * width + b])) << (8 * b);
        const std::uint32_t sign = 1u << (bits - 1);
        // Extends the sign from `bits` to 32 bits. With 16 bits, 0xFFFF ^ 0x8000 is 32767, and
        // taking away 32768 leaves -1.
        samples[i] = static_cast<FLAC__int32>(value ^ sign) - static_cast<FLAC__int32>(sign);
    }
    return samples;
}

} // namespace

std::string protrackerModule(int rows, bool loopForever) {
    const std::size_t samplesAt = 20, songAt = 950, markAt = 1080, patternAt = 1084;
    // One pattern takes 64 * 4 * 4 = 1024 bytes, so the sample starts at 2108 and the module is
    // 2172 bytes long.
    const std::size_t sampleDataAt = patternAt + patternRows * moduleChannels * cellBytes;
    std::string bytes(sampleDataAt + squareBytes, '\0');
    bytes.replace(0, 14, "GLASSWING TEST");
    const std::size_t sample = samplesAt; // sample 1's header: name, length, finetune, volume, loop
    bytes.replace(sample, 6, "SQUARE");
    // Lengths in the header count 16-bit words, so the 64 bytes are written as 32. The loop below
    // starts at 0 with the same length and so covers the whole sample.
    putWord(bytes, sample + 22, squareBytes / 2);
    bytes[sample + 25] = 64;
    putWord(bytes, sample + 26, 0);
    putWord(bytes, sample + 28, squareBytes / 2);
    static_assert(samplesAt + sampleCount * sampleHeaderBytes == songAt);
    bytes[songAt] = 1; // one order: pattern 0 (the order table is all zeros)
    bytes[songAt + 1] = 127;
    bytes.replace(markAt, 4, "M.K.");
    for (int c = 0; c < moduleChannels; ++c)
        putCell(bytes, cellAt(patternAt, 4 * c, c), 1, notePeriods[c], 0, 0);
    // Written after the notes, into channel 0 of the last row played. From 13 rows on, this cell
    // lies past channel 0's note in row 0, and the last note, in row 12, is still reached.
    putCell(bytes, cellAt(patternAt, rows - 1, 0), 0, 0, loopForever ? 0xB : 0xD,
            0); // B00: to order 0; D00: break
    for (int i = 0; i < squareBytes; ++i)
        bytes[sampleDataAt + i] = static_cast<char>(i < squareBytes / 2 ? 96 : -96);
    return bytes;
}

std::string endlessModule() {
    const std::size_t songAt = 950, patternAt = 1084, orders = 128;
    // Starts with the break in the last row, which is cleared below so that the pattern runs to
    // its end. The order table stays zero, so raising the order count to 128 repeats pattern 0.
    std::string bytes = protrackerModule(patternRows, false);
    bytes[songAt] = static_cast<char>(orders);                         // 128 orders, each pattern 0
    putCell(bytes, cellAt(patternAt, patternRows - 1, 0), 0, 0, 0, 0); // no break: all 64 rows
    putCell(bytes, cellAt(patternAt, 0, 1), 0, 0, 0xF, 31);            // speed 31 ticks a row
    putCell(bytes, cellAt(patternAt, 0, 2), 0, 0, 0xF, 32);            // 32 BPM: 2.42 s a row
    // Channel 3 has its note in row 12, and a delay there would overwrite it. The pattern
    // therefore lasts 63 * 16 + 1 = 1009 row times, about 2444 s, and 128 of them about 87 hours.
    for (int row = 0; row < patternRows; ++row)
        if (row != 12)
            putCell(bytes, cellAt(patternAt, row, 3), 0, 0, 0xE,
                    0xEF); // EEF: held 16 times (not the note's row)
    return bytes;
}

std::vector<std::int32_t> sweepSamples(long rate, int channels, long frames, int bits) {
    std::vector<std::int32_t> samples(static_cast<std::size_t>(frames * channels));
    const double full = std::ldexp(1.0, bits - 1) - 1, seconds = static_cast<double>(frames) / rate;
    double phase[2] = {0, 0};
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // The frequency rises from 200 Hz towards 2000 Hz on the first channel, and 5% higher
            // on the second. The phase is summed step by step because the frequency changes with
            // each frame; a sine of frequency times time would rise faster than intended.
            const double f = (200.0 + 1800.0 * (static_cast<double>(i) / rate) / seconds) * (1 + 0.05 * c);
            phase[c % 2] += 2 * M_PI * f / rate;
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int32_t>(std::lround(0.5 * full * std::sin(phase[c % 2])));
        }
    return samples;
}

// Writes the low byte first, the order samplesOf reads back: -2 at 16 bits becomes FE FF.
std::string rawPcm(const std::vector<std::int32_t>& samples, int bits) {
    std::string bytes;
    for (std::int32_t s : samples)
        for (int b = 0; b < bits / 8; ++b) bytes += static_cast<char>((s >> (8 * b)) & 0xFF);
    return bytes;
}

bool encodeOpus(const std::string& raw, long rate, int channels, const std::string& out) {
    const std::vector<FLAC__int32> wide = samplesOf(raw, 16);
    const std::vector<opus_int16> samples(wide.begin(), wide.end());
    OggOpusComments* comments = ope_comments_create();
    int error = OPE_OK;
    OggOpusEnc* encoder =
        ope_encoder_create_file(out.c_str(), comments, static_cast<opus_int32>(rate), channels, 0, &error);
    // A null encoder skips both calls. The write takes a count of samples per channel, not of all
    // samples, and the drain must follow it so that buffered audio reaches the file.
    bool written =
        encoder != nullptr &&
        ope_encoder_write(encoder, samples.data(), static_cast<int>(samples.size()) / channels) == OPE_OK &&
        ope_encoder_drain(encoder) == OPE_OK;
    if (encoder != nullptr) ope_encoder_destroy(encoder);
    ope_comments_destroy(comments);
    return written;
}

bool encodeFlac(const std::string& raw, long rate, int channels, int bits, bool ogg, const std::string& out) {
    const std::vector<FLAC__int32> samples = samplesOf(raw, bits);
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    // The settings must be made before the encoder is initialised; libFLAC refuses them
    // afterwards.
    FLAC__stream_encoder_set_channels(encoder, static_cast<unsigned>(channels));
    FLAC__stream_encoder_set_bits_per_sample(encoder, static_cast<unsigned>(bits));
    FLAC__stream_encoder_set_sample_rate(encoder, static_cast<unsigned>(rate));
    FLAC__stream_encoder_set_total_samples_estimate(encoder,
                                                    samples.size() / static_cast<std::size_t>(channels));
    const FLAC__StreamEncoderInitStatus init =
        ogg ? FLAC__stream_encoder_init_ogg_file(encoder, out.c_str(), nullptr, nullptr)
            : FLAC__stream_encoder_init_file(encoder, out.c_str(), nullptr, nullptr);
    bool written =
        init == FLAC__STREAM_ENCODER_INIT_STATUS_OK &&
        FLAC__stream_encoder_process_interleaved(
            encoder, samples.data(), static_cast<unsigned>(samples.size()) / static_cast<unsigned>(channels));
    // finish comes first in the condition so that it runs even after a failed write. It flushes
    // the last frames and completes the stream's header, so its own failure counts as well.
    written = FLAC__stream_encoder_finish(encoder) && written;
    FLAC__stream_encoder_delete(encoder);
    return written;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file can be
    // read as soon as this returns. Write errors are not reported.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testsupport
