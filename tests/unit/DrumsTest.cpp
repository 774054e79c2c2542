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

TEST(DrumsTest, EveryHitRisesOverItsAttack) {
    const long attack = std::lround(drumVoicing.attackSeconds * sampleRate);
    for (int track = 0; track < styleCount(); ++track)
        for (Drum drum : allDrums) {
            std::vector<float> hit = oneHit(style(track).palette.kit, drum);
            float peak = 0.f;
            for (float v : hit) peak = std::max(peak, std::fabs(v));
            ASSERT_GT(peak, 0.f);
            // Each of the first samples at most its share of the ramp (with room for the
            // filters' ringing), so nothing jumps to full level at once.
            for (long i = 0; i < attack / 2; ++i)
                EXPECT_LE(std::fabs(hit[static_cast<size_t>(i)]), 2.f * peak * (i + 1) / attack)
                    << style(track).name << " drum " << static_cast<int>(drum) << " sample " << i;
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
