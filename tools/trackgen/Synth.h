// A small additive synthesizer for the built-in tracks: band-limited saw and pulse oscillators,
// a triangle, a resonance-free low-pass with an envelope, ADSR envelopes, drum voices and a
// ping-pong echo. Notes are rendered one by one into a stereo mix; there is no real-time path.
#pragma once

#include <cstdint>
#include <vector>

namespace trackgen {

constexpr int sampleRate = 44100;

enum class Wave { Saw, Pulse, Triangle };

struct Voice {
    Wave wave = Wave::Saw;
    float duty = 0.5f;       // pulse width
    float detuneCents = 0.f; // a second oscillator this far above the first (0: none)
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f; // seconds, level
    float cutoff = 0.f;                                                  // low-pass in Hz (0: open)
    float cutoffSweep = 0.f; // extra Hz at the note's start, fading with the decay
    float vibrato = 0.f;     // depth in semitones, at 5.5 Hz after a short delay
    float gain = 0.2f;
    float pan = 0.f;      // -1 left .. 1 right
    float echoSend = 0.f; // how much goes to the echo
};

class Mix {
  public:
    explicit Mix(double seconds);

    void note(const Voice& voice, double start, double length, double frequency, float velocity = 1.f);
    // Cycles through `frequencies` every `stepSeconds`, as trackers play chords on one channel.
    void arpeggio(const Voice& voice, double start, double length, const std::vector<double>& frequencies,
                  double stepSeconds, float velocity = 1.f);
    void kick(double start, float velocity, bool chip);
    void snare(double start, float velocity, bool chip);
    void hat(double start, float velocity, bool open);

    // Adds the echo, fades in and out, soft-clips and scales to a peak of 0.9: interleaved stereo.
    std::vector<float> finish(double delaySeconds, float feedback, double fadeIn, double fadeOut);

  private:
    void add(long frame, float value, float pan, float echo);
    float noise();

    std::vector<float> left, right, echoLeft, echoRight;
    std::uint32_t noiseState = 0x12345678u;
};

double midiToHz(double note);

} // namespace trackgen
