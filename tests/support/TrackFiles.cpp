#include "tests/support/TrackFiles.h"

#include "tests/support/Process.h"

#include <cmath>
#include <fstream>
#include <libopenmpt/libopenmpt.h>
#include <sstream>

namespace testsupport {
namespace {

constexpr int moduleChannels = 4, patternRows = 64, cellBytes = 4, sampleHeaderBytes = 30, sampleCount = 31;
constexpr int squareBytes = 64;
// Amiga periods of C-2, E-2, G-2 and C-3.
constexpr int notePeriods[moduleChannels] = {428, 339, 285, 214};

void putWord(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void putCell(std::string& bytes, std::size_t at, int sample, int period, int effect, int parameter) {
    bytes[at] = static_cast<char>((sample & 0xF0) | ((period >> 8) & 0x0F));
    bytes[at + 1] = static_cast<char>(period & 0xFF);
    bytes[at + 2] = static_cast<char>(((sample & 0x0F) << 4) | effect);
    bytes[at + 3] = static_cast<char>(parameter);
}

bool run(const std::vector<std::string>& argv) {
    return runCommand(argv) == 0;
}

std::size_t cellAt(std::size_t patternAt, int row, int channel) {
    return patternAt + static_cast<std::size_t>(row * moduleChannels + channel) * cellBytes;
}

} // namespace

std::string protrackerModule(int rows, bool loopForever) {
    const std::size_t samplesAt = 20, songAt = 950, markAt = 1080, patternAt = 1084;
    const std::size_t sampleDataAt = patternAt + patternRows * moduleChannels * cellBytes;
    std::string bytes(sampleDataAt + squareBytes, '\0');
    bytes.replace(0, 14, "GLASSWING TEST");
    const std::size_t sample = samplesAt; // sample 1's header: name, length, finetune, volume, loop
    bytes.replace(sample, 6, "SQUARE");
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
    putCell(bytes, cellAt(patternAt, rows - 1, 0), 0, 0, loopForever ? 0xB : 0xD,
            0); // B00: to order 0; D00: break
    for (int i = 0; i < squareBytes; ++i)
        bytes[sampleDataAt + i] = static_cast<char>(i < squareBytes / 2 ? 96 : -96);
    return bytes;
}

std::vector<std::int32_t> sweepSamples(long rate, int channels, long frames, int bits) {
    std::vector<std::int32_t> samples(static_cast<std::size_t>(frames * channels));
    const double full = std::ldexp(1.0, bits - 1) - 1, seconds = static_cast<double>(frames) / rate;
    double phase[2] = {0, 0};
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double f = (200.0 + 1800.0 * (static_cast<double>(i) / rate) / seconds) * (1 + 0.05 * c);
            phase[c % 2] += 2 * M_PI * f / rate;
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int32_t>(std::lround(0.5 * full * std::sin(phase[c % 2])));
        }
    return samples;
}

std::string rawPcm(const std::vector<std::int32_t>& samples, int bits) {
    std::string bytes;
    for (std::int32_t s : samples)
        for (int b = 0; b < bits / 8; ++b) bytes += static_cast<char>((s >> (8 * b)) & 0xFF);
    return bytes;
}

bool encodeOpus(const std::string& raw, long rate, int channels, const std::string& out) {
    writeBytes(out + ".raw", raw);
    return run({"opusenc", "--quiet", "--raw", "--raw-bits=16", "--raw-rate=" + std::to_string(rate),
                "--raw-chan=" + std::to_string(channels), out + ".raw", out});
}

bool encodeFlac(const std::string& raw, long rate, int channels, int bits, bool ogg, const std::string& out) {
    writeBytes(out + ".raw", raw);
    std::vector<std::string> argv{"flac",
                                  "--silent",
                                  "--force",
                                  "--force-raw-format",
                                  "--endian=little",
                                  "--sign=signed",
                                  "--channels=" + std::to_string(channels),
                                  "--bps=" + std::to_string(bits),
                                  "--sample-rate=" + std::to_string(rate)};
    if (ogg) argv.push_back("--ogg");
    argv.insert(argv.end(), {"-o", out, out + ".raw"});
    return run(argv);
}

std::string flacDecode(const std::string& path) {
    const std::string out = path + ".decoded.raw";
    if (!run({"flac", "--silent", "--force", "--decode", "--force-raw-format", "--endian=little",
              "--sign=signed", "-o", out, path}))
        return {};
    std::ifstream in(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::int16_t> moduleReference(const std::string& bytes, long rate) {
    constexpr std::size_t block = 2048; // frames a read asks for, as the player's buffers do
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::int16_t> all, chunk(2 * block);
    openmpt_module_set_repeat_count(module, 0);
    openmpt_module_ctl_set_integer(module, "dither", 0);
    for (std::size_t n = 0;
         module != nullptr && (n = openmpt_module_read_interleaved_stereo(
                                   module, static_cast<std::int32_t>(rate), block, chunk.data())) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(2 * n));
    openmpt_module_destroy(module);
    return all;
}

} // namespace testsupport
