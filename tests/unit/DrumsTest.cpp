// The drum voices of every kit, rendered one hit at a time: no hit starts with a one-sample
// spike, and the cymbals' noise is a band that falls away steeply above its top instead of
// reaching up to the highest octave.
#include "tools/trackgen/Drums.h"
#include "tools/trackgen/Spectrum.h"
#include "tools/trackgen/Style.h"
#include "tools/trackgen/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace trackgen;

constexpr Drum allDrums[] = {Drum::Kick,    Drum::Snare, Drum::Clap, Drum::ClosedHat,
                             Drum::OpenHat, Drum::Crash, Drum::Tom};

std::vector<float> oneHit(const Kit& kit, Drum drum) {
    std::vector<float> out(static_cast<size_t>(sampleRate * 3), 0.f);
    std::uint32_t noise = 12345u;
    renderDrum(kit, drum, {0.0, 1.f}, out, noise);
    return out;
}

// A hit "starts with a spike" when it is already at half its peak within its first quarter of a
// millisecond: at once to the ear, a click above the drum.
struct Spike {
    double seconds = 0.00025, shareOfPeak = 0.5;
};
constexpr Spike spike{};

TEST(DrumsTest, NoHitStartsWithASpike) {
    const size_t early = static_cast<size_t>(spike.seconds * sampleRate);
    for (int track = 0; track < styleCount(); ++track)
        for (Drum drum : allDrums) {
            std::vector<float> hit = oneHit(style(track).palette.kit, drum);
            float peak = 0.f, start = 0.f;
            for (size_t i = 0; i < hit.size(); ++i) {
                peak = std::max(peak, std::fabs(hit[i]));
                if (i < early) start = std::max(start, std::fabs(hit[i]));
            }
            ASSERT_GT(peak, 0.f);
            EXPECT_LT(start, spike.shareOfPeak * peak)
                << style(track).name << " drum " << static_cast<int>(drum);
        }
}

// Mean power per bin between two frequencies, over the hit's first half second.
double bandPower(const std::vector<float>& hit, double lowHz, double highHz) {
    constexpr size_t size = 4096;
    double sum = 0.0;
    int bins = 0;
    for (size_t start = 0; start + size <= static_cast<size_t>(sampleRate / 2); start += size) {
        std::vector<double> power = powerSpectrum(std::span(hit).subspan(start, size));
        for (size_t k = 1; k < power.size(); ++k) {
            double hz = static_cast<double>(k) * sampleRate / size;
            if (hz >= lowHz && hz < highHz) sum += power[k], ++bins;
        }
    }
    return sum / std::max(1, bins);
}

TEST(DrumsTest, CymbalsAreABandThatFallsAwayAboveItsTop) {
    for (int track = 0; track < styleCount(); ++track)
        for (Drum drum : {Drum::OpenHat, Drum::Crash}) {
            std::vector<float> hit = oneHit(style(track).palette.kit, drum);
            double band = bandPower(hit, drumVoicing.bandLowHz, drumVoicing.topHz);
            double octaveUp = bandPower(hit, 2.0 * drumVoicing.topHz, 0.49 * sampleRate);
            EXPECT_GE(10.0 * std::log10(band / octaveUp), 12.0)
                << style(track).name << " drum " << static_cast<int>(drum);
        }
}

} // namespace
