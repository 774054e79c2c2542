// Writes the themes: eight bars built from a one-bar motif, its sequence a step higher, a
// contrasting bar and a half cadence, then the motif again and a full cadence home. Strong beats
// land on chord tones, the rest move by step. Deterministic from the random state it is given.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace trackgen {

struct MelodyNote {
    int bar = 0, step = 0, length = 4; // bar of the theme 0..7; step and length in sixteenths
    int degree = 0;                    // scale degree from the tonic
    bool accent = false;
};

constexpr int themeBars = 8;

class Random {
  public:
    explicit Random(std::uint32_t seed) : state(seed) {}
    int below(int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
    }

  private:
    std::uint32_t state;
};

// The chord root degree under a theme's bar: the progression, with the last bar home.
int chordOf(const std::array<int, 4>& progression, int themeBar);

// `progression` gives the chord root degree of each bar (repeated over the eight bars);
// `density` 0..2 picks long, medium or busy rhythms.
std::vector<MelodyNote> writeTheme(const std::array<int, 4>& progression, int density, Random& random);

} // namespace trackgen
