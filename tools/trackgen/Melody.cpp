/*
 * Writes an eight-bar tune as notes on scale degrees, seven to the octave, over a four-chord
 * progression. writeTheme draws rhythms from a table by density, and writeBar fills a bar while
 * carrying the current degree on to the next one it writes. Bars 4 and 5 are copied from 0 and 1,
 * so the second half answers the first.
 */
#include "tools/trackgen/Melody.h"

#include <algorithm>
#include <cstdlib>

namespace trackgen {
namespace {

using Rhythm = std::vector<int>; // note lengths in sixteenths, summing to 16

const std::array<std::array<Rhythm, 4>, 3>& rhythms() {
    static const std::array<std::array<Rhythm, 4>, 3> all{{
        {{{8, 8}, {4, 4, 8}, {12, 4}, {6, 2, 8}}},
        {{{4, 2, 2, 4, 4}, {2, 2, 4, 2, 2, 4}, {3, 3, 2, 4, 4}, {6, 2, 4, 4}}},
        {{{2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 4, 4}, {3, 3, 2, 2, 2, 2, 2}, {2, 1, 1, 2, 2, 4, 4}}},
    }};
    return all;
}

// The chord tone (root, third, fifth, their octaves) nearest to `degree`.
int nearestChordTone(int degree, int root) {
    // Candidates rise in pitch and only a strictly closer one wins, so a tie goes to the lower
    // tone: degree 3 over root 0 gives 2, not 4.
    int best = root;
    for (int octave = -14; octave <= 14; octave += 7)
        for (int tone : {0, 2, 4}) {
            int candidate = root + tone + octave;
            if (std::abs(candidate - degree) < std::abs(best - degree)) best = candidate;
        }
    return best;
}

void writeBar(std::vector<MelodyNote>& out, int bar, const Rhythm& rhythm, int root, int& degree,
              Random& random) {
    int step = 0;
    for (int length : rhythm) {
        // Notes starting on either half of the bar are drawn to the chord, after a nudge of up to
        // one step; the others wander from the previous note, by single steps in four cases of
        // six.
        if (step % 8 == 0) {
            degree = nearestChordTone(degree + random.below(3) - 1, root);
        } else {
            constexpr std::array<int, 6> moves{-2, -1, -1, 1, 1, 2};
            degree += moves[static_cast<size_t>(random.below(6))];
        }
        degree = std::clamp(degree, -3, 9);
        out.push_back({bar, step, length, degree, step == 0});
        step += length;
    }
}

} // namespace

int chordOf(const std::array<int, 4>& progression, int themeBar) {
    return themeBar % themeBars == themeBars - 1 ? progression[0]
                                                 : progression[static_cast<size_t>(themeBar % 4)];
}

std::vector<MelodyNote> writeTheme(const std::array<int, 4>& progression, int density, Random& random) {
    const auto& set = rhythms()[static_cast<size_t>(std::clamp(density, 0, 2))];
    const Rhythm& motif = set[static_cast<size_t>(random.below(4))];
    const Rhythm& contrast = set[static_cast<size_t>(random.below(4))];
    std::vector<MelodyNote> out;
    int degree = 2 * random.below(3);
    writeBar(out, 0, motif, progression[0], degree, random);
    // The sequence: bar 0's shape a step higher, over bar 1's chord.
    size_t motifNotes = out.size();
    // The count is fixed beforehand because the loop appends to the vector it reads. `degree` is
    // left alone, so bar 2 continues from the end of bar 0.
    for (size_t i = 0; i < motifNotes; ++i) {
        MelodyNote n = out[i];
        n.bar = 1;
        n.degree = std::min(9, n.degree + 1);
        out.push_back(n);
    }
    writeBar(out, 2, contrast, progression[2], degree, random);
    int half = nearestChordTone(degree, progression[3]);
    out.push_back({3, 0, 12, half, true});
    // The answer: the motif again, a new bar, and home to the tonic.
    for (size_t i = 0; i < 2 * motifNotes; ++i) {
        MelodyNote n = out[i];
        n.bar += 4;
        out.push_back(n);
    }
    writeBar(out, 6, set[static_cast<size_t>(random.below(4))], progression[2], degree, random);
    out.push_back({7, 0, 4, nearestChordTone(degree, chordOf(progression, 7)), true});
    // Integer division picks the tonic's octave from bar 6's last note: 9 gives 7, while 6 and -3
    // both give 0.
    out.push_back({7, 4, 12, 7 * (degree / 7), true});
    return out;
}

} // namespace trackgen
