/*
 * Measures loudness through libebur128, whose state it holds behind a pointer. The constructor
 * leaves that pointer null when libebur128 refuses, and every method that feeds or reads a meter
 * checks it, so a failed meter takes in no audio and answers minus infinity. Two free functions
 * convert between amplitudes and decibels.
 */
#include "loudness/Meter.h"

#include <algorithm>
#include <cmath>
#include <ebur128.h>

namespace loudness {

struct Meter::State {
    ebur128_state* meter;
};

Meter::Meter(int channels, long rate, double windowSeconds)
    : channelCount(channels), windowMs(static_cast<unsigned long>(std::lround(windowSeconds * 1000.0))) {
    // True peak has to be asked for here, since libebur128 only computes what its mode names.
    int mode = EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK;
    ebur128_state* meter =
        ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate), mode);
    if (meter == nullptr) return;
    // Dual mono reads about 3 LU higher than the same channel counted once.
    if (channels == 1) ebur128_set_channel(meter, 0, EBUR128_DUAL_MONO);
    if (windowMs > 0 && ebur128_set_max_window(meter, windowMs) != EBUR128_SUCCESS) {
        ebur128_destroy(&meter);
        return;
    }
    state = new State{meter};
}

Meter::~Meter() {
    if (state == nullptr) return;
    ebur128_destroy(&state->meter);
    delete state;
}

bool Meter::ok() const {
    return state != nullptr;
}

void Meter::add(const std::int16_t* interleaved, long frames) {
    // A negative count would become a huge unsigned size in the cast, so it is dropped here.
    if (state != nullptr && frames > 0)
        ebur128_add_frames_short(state->meter, interleaved, static_cast<std::size_t>(frames));
}

void Meter::add(const float* interleaved, long frames) {
    if (state != nullptr && frames > 0)
        ebur128_add_frames_float(state->meter, interleaved, static_cast<std::size_t>(frames));
}

double Meter::integratedLufs() const {
    double lufs = -HUGE_VAL;
    if (state == nullptr || ebur128_loudness_global(state->meter, &lufs) != EBUR128_SUCCESS) return -HUGE_VAL;
    return lufs;
}

double Meter::truePeakDb() const {
    if (state == nullptr) return -HUGE_VAL;
    double largest = 0.0;
    for (int c = 0; c < channelCount; ++c) {
        double peak = 0.0;
        if (ebur128_true_peak(state->meter, static_cast<unsigned>(c), &peak) == EBUR128_SUCCESS)
            largest = std::max(largest, peak);
    }
    // A peak of 0.5 gives about -6.02 dBTP; zero is kept away from the logarithm.
    return largest > 0.0 ? 20.0 * std::log10(largest) : -HUGE_VAL;
}

double Meter::windowLufs() const {
    double lufs = -HUGE_VAL;
    if (state == nullptr || windowMs == 0 ||
        ebur128_loudness_window(state->meter, windowMs, &lufs) != EBUR128_SUCCESS)
        return -HUGE_VAL;
    return lufs;
}

double Meter::albumLoudness(const std::vector<const Meter*>& meters) {
    std::vector<ebur128_state*> states;
    // Meters that could not be made are left out; with none left the answer is minus infinity.
    for (const Meter* meter : meters)
        if (meter->state != nullptr) states.push_back(meter->state->meter);
    double lufs = -HUGE_VAL;
    if (states.empty() ||
        ebur128_loudness_global_multiple(states.data(), states.size(), &lufs) != EBUR128_SUCCESS)
        return -HUGE_VAL;
    return lufs;
}

double toDb(double amplitude) {
    // The floor keeps silence finite: an amplitude of 0 gives -240 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

} // namespace loudness
