/*
 * Makes or decodes interleaved float samples, scales them, and either encodes the result or
 * measures it with a stereo meter. The path form of heardAt decodes and hands over to the sample
 * form, so both measure in the same way.
 */
#include "tests/support/LevelFiles.h"

#include "loudness/Meter.h"
#include "tests/support/OggFiles.h"
#include "tools/oggenc/OggEncoder.h"

#include <cmath>

namespace testsupport {

void writeLevelTone(const std::string& path, int channels, double seconds, double amplitude, double burst) {
    constexpr long rate = 44100;
    // The burst lasts 44100 / 500 = 88 frames, just under 2 ms.
    const long frames = static_cast<long>(seconds * rate), burstFrames = rate / 500;
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = amplitude * 0.5 * (std::sin(2 * M_PI * 440.0 * t) + std::sin(2 * M_PI * 660.0 * t));
        // In frames 0 to 87 of each second the burst replaces the chord instead of being summed
        // with it, so `burst` alone sets the peak there.
        if (burst > 0.0 && i % rate < burstFrames) v = burst * std::sin(2 * M_PI * 3000.0 * t);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] = static_cast<float>(v);
    }
    OggEncoder encoder(path, channels, rate, 0.6f, 1);
    encoder.write(samples.data(), frames);
    encoder.finish();
}

bool writeScaledCopy(const std::string& from, const std::string& to, double gainDb) {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples = decodeFloat(from, channels, rate);
    if (samples.empty()) return false;
    // Decibels of amplitude, hence the 20: -6 dB gives a factor of about 0.5, +6 dB about 2.
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : samples) s *= gain;
    OggEncoder encoder(to, channels, rate, 0.6f, 1);
    encoder.write(samples.data(), static_cast<long>(samples.size()) / channels);
    return encoder.finish();
}

loudness::Figures heardAt(const std::vector<float>& samples, int channels, long rate, float gain) {
    std::vector<float> heard;
    // Mono samples a, b become a, a, b, b, which is the two-channel layout the meter below is
    // built for.
    heard.reserve(samples.size() * (channels == 1 ? 2 : 1));
    for (float s : samples)
        for (int copies = channels == 1 ? 2 : 1; copies > 0; --copies) heard.push_back(s * gain);
    loudness::Meter meter(2, rate);
    meter.add(heard.data(), static_cast<long>(heard.size()) / 2);
    return {meter.integratedLufs(), meter.truePeakDb()};
}

loudness::Figures heardAt(const std::string& path, float gain) {
    int channels = 0;
    long rate = 0;
    const std::vector<float> samples = decodeFloat(path, channels, rate);
    return heardAt(samples, channels, rate, gain);
}

} // namespace testsupport
