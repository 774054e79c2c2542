// A piece written out: every part's notes or hits with its sound and place in the mix, the drum
// kit and the room. The composer writes it, perform() renders and masters it. Plain data.
#pragma once

#include "tools/trackgen/Drums.h"
#include "tools/trackgen/Effects.h"
#include "tools/trackgen/Mixer.h"
#include "tools/trackgen/Voice.h"

#include <vector>

namespace trackgen {

struct TonalPart {
    Patch patch;
    Placement place;
    std::vector<Note> notes;
};

struct DrumPart {
    Drum drum = Drum::Kick;
    Placement place;
    std::vector<Hit> hits;
};

struct Score {
    double seconds = 0.0; // the whole piece, ring-out included
    Kit kit;
    Space space;
    std::vector<TonalPart> tonal;
    std::vector<DrumPart> drums;
};

// Renders every part, mixes, adds the room and masters: interleaved stereo at sampleRate.
std::vector<float> perform(const Score& score);

} // namespace trackgen
