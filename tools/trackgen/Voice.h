// One synthesizer voice: band-limited oscillators with unison detune and pulse-width modulation,
// a resonant multi-mode state-variable filter driven by its own envelope and an LFO, portamento,
// delayed vibrato that starts from zero, velocity and accents. A note is rendered offline, mono,
// added into a buffer; the mixer pans and blocks DC per part.
//
// Pitch, filter and envelope are updated every `controlFrames` samples (0.7 ms at 44.1 kHz),
// fine enough that a vibrato moves well under a cent between updates. Pure; any thread.
#pragma once

#include "tools/trackgen/Filter.h"

#include <vector>

namespace trackgen {

constexpr int sampleRate = 44100;
constexpr int controlFrames = 32;

enum class Wave { Sine, Triangle, Saw, Pulse };

// Attack is linear; decay and release fall exponentially with these time constants (seconds).
struct Envelope {
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.08f;
};

struct Patch {
    Wave wave = Wave::Saw;
    int unison = 1; // oscillators, spread evenly over +-detuneCents
    float detuneCents = 0.f;
    float octaveMix = 0.f;               // level of a second oscillator an octave below
    float pulseWidth = 0.5f;             // Pulse only: duty at rest
    float pwmDepth = 0.f, pwmRate = 0.f; // duty swing and its Hz
    Envelope amp;
    FilterMode filter = FilterMode::LowPass;
    float cutoffHz = 18000.f, resonance = 0.f; // resonance 0 (flat) .. 1 (near self-oscillation)
    float keyTrack = 0.f;                      // cutoff follows pitch: 1 = fully
    Envelope filterEnvelope{0.002f, 0.25f, 0.f, 0.2f};
    float envelopeOctaves = 0.f;         // cutoff raised at the envelope's peak
    float accentOctaves = 0.f;           // more on accented notes
    float lfoOctaves = 0.f, lfoHz = 0.f; // slow cutoff sweep, in song time
    float glideSeconds = 0.f;            // portamento time constant
    float vibratoCents = 0.f, vibratoHz = 5.5f, vibratoDelay = 0.15f, vibratoRise = 0.3f;
    float gain = 0.2f;
};

struct Note {
    double start = 0.0, length = 0.0; // seconds; the release follows the length
    double pitch = 60.0;              // MIDI note number, fractional allowed
    double fromPitch = -1.0;          // slide from here when >= 0
    float velocity = 1.f;
    bool accent = false;
    float release = -1.f; // seconds; when >= 0 this note rings out longer than its patch's release
};

// Adds `note` played by `patch` into `out` (mono, sampleRate), clipping at the buffer's end.
void renderNote(const Patch& patch, const Note& note, std::vector<float>& out);

// Seconds the note sounds including its release, until it is 40 dB down.
double soundingSeconds(const Patch& patch, const Note& note);

double midiToHz(double note);

} // namespace trackgen
