// The mix's effects: a DC blocker, a stereo reverb (an eight-line feedback delay network), a
// stereo chorus and a ping-pong echo. Each is a small stateful processor fed one sample at a time by the
// mixer, which owns it: no sharing between threads.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace trackgen {

// A first-order high-pass: removes offset, leaves the lowest bass note alone. Its pole is
// 1 - 2*pi*corner/44100; the voices and the mix use a corner at about 5 Hz.
class DcBlocker {
  public:
    constexpr static double voicePole = 0.9993;
    explicit DcBlocker(double at = voicePole) : pole(at) {}

    float run(float x) {
        double y = x - previousIn + pole * previousOut;
        previousIn = x;
        previousOut = y;
        return static_cast<float>(y);
    }

  private:
    double pole, previousIn = 0.0, previousOut = 0.0;
};

struct Space {
    float reverbSeconds = 1.8f; // decay to -60 dB
    float roomSize = 1.f;       // scales the delay lines
    float damping = 0.3f;       // high-frequency loss per pass, 0..1
    float reverbLevel = 0.35f;
    float chorusHz = 0.5f, chorusDepthMs = 3.f, chorusLevel = 0.6f;
    float echoSeconds = 0.25f, echoFeedback = 0.4f, echoLevel = 0.5f; // the composer sets the time
    float lowCutHz = 0.f;  // a 12 dB/octave high-pass on the whole mix from here (0: none)
    float highCutHz = 0.f; // and a 12 dB/octave low-pass from here, for bright chip voices
};

class Reverb {
  public:
    explicit Reverb(const Space& space);
    // Mono in, stereo out (decorrelated left and right).
    std::array<float, 2> run(float in);

  private:
    constexpr static int lines = 8;
    std::array<std::vector<float>, lines> delay;
    std::array<std::size_t, lines> position{};
    std::array<float, lines> gain{}, lowpass{};
    std::vector<float> preDelay;
    std::size_t prePosition = 0;
    float damping;
};

class Chorus {
  public:
    explicit Chorus(const Space& space);
    // Mono in, stereo out: two taps swept a quarter cycle apart.
    std::array<float, 2> run(float in);

  private:
    std::vector<float> buffer;
    std::size_t position = 0;
    double cosine = 1.0, sine = 0.0, stepCos, stepSin, centre, depth;
};

class Echo {
  public:
    explicit Echo(const Space& space);
    // Mono in; the repeats alternate left, right, left...
    std::array<float, 2> run(float in);

  private:
    std::vector<float> left, right;
    std::size_t position = 0;
    float feedback, damped = 0.f;
};

} // namespace trackgen
