// The lead voices' vibrato, measured on the rendered wave: every cycle's length from its rising
// zero crossings, so a jump in pitch where the vibrato begins shows as a jump between cycles.
#include "tools/trackgen/Voice.h"
#include "tools/trackgen/Style.h"
#include "tools/trackgen/Targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace trackgen;

// Times (seconds) of the rising zero crossings, interpolated between samples.
std::vector<double> risingCrossings(const std::vector<float>& wave) {
    std::vector<double> at;
    for (size_t i = 1; i < wave.size(); ++i)
        if (wave[i - 1] < 0.f && wave[i] >= 0.f)
            at.push_back((static_cast<double>(i - 1) + wave[i - 1] / (wave[i - 1] - wave[i])) / sampleRate);
    return at;
}

TEST(VoiceTest, EveryLeadsVibratoStartsWithoutAJumpInPitch) {
    for (int track = 0; track < styleCount(); ++track) {
        const Style& s = style(track);
        // The lead's own vibrato on a pure tone: the pitch path alone, no filter, no unison.
        Patch patch = s.palette.lead.patch;
        patch.wave = Wave::Sine;
        patch.unison = 1;
        patch.octaveMix = 0.f;
        patch.filter = FilterMode::LowPass;
        patch.cutoffHz = 20000.f;
        patch.envelopeOctaves = patch.accentOctaves = patch.lfoOctaves = 0.f;
        ASSERT_GT(patch.vibratoCents, 0.f) << s.name;
        Note note;
        note.length = patch.vibratoDelay + patch.vibratoRise + 0.5;
        note.pitch = s.tonic + 24 + 7;
        std::vector<float> wave(static_cast<size_t>((note.length + 0.1) * sampleRate));
        renderNote(patch, note, wave);
        std::vector<double> crossings = risingCrossings(wave);
        double onsetEnd = patch.vibratoDelay + 0.1, steepest = 0.0, widest = 0.0;
        for (size_t i = 2; i < crossings.size() && crossings[i] < note.length; ++i) {
            double before = crossings[i - 1] - crossings[i - 2], period = crossings[i] - crossings[i - 1];
            double cents = 1200.0 * std::log2(before / period);
            if (crossings[i] < onsetEnd) steepest = std::max(steepest, std::fabs(cents));
            widest = std::max(widest, std::fabs(1200.0 * std::log2(1.0 / (period * midiToHz(note.pitch)))));
        }
        EXPECT_LE(steepest, trackTargets.maxVibratoJumpCents) << s.name;
        // And the vibrato is there once it has risen.
        EXPECT_GE(widest, 0.7 * patch.vibratoCents) << s.name;
    }
}

} // namespace
