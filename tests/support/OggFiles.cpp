#include "tests/support/OggFiles.h"

#include "tools/oggenc/OggEncoder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

namespace testsupport {

TempDir::TempDir() {
    char name[] = "/tmp/glasswing-test-XXXXXX";
    dir = mkdtemp(name);
}

TempDir::~TempDir() {
    std::filesystem::remove_all(dir);
}

void writeTone(const std::string& path, long rate, int channels, long frames, bool append) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            double t = static_cast<double>(i) / rate;
            samples[static_cast<size_t>(i * channels + c)] = static_cast<float>(
                0.3 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t) + 0.2 * std::sin(2 * M_PI * 330.0 * t));
        }
    OggEncoder encoder(path, channels, rate, 0.4f, append ? 2 : 1, append);
    encoder.write(samples.data(), frames);
    encoder.finish();
}

std::string decodeAll(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    std::string out;
    char buffer[4096];
    int link = 0;
    for (;;) {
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
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    vorbis_info* info = ov_info(&file, -1);
    channels = info->channels;
    rate = info->rate;
    std::vector<float> out;
    int link = 0;
    for (;;) {
        float** pcm = nullptr;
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
        auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == path) ++count;
    }
    return count;
}

} // namespace testsupport
