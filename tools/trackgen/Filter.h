// Zavalishin's trapezoidal state-variable filter: low-, band- and high-pass from one state,
// stable under fast cutoff changes, so envelopes and LFOs can sweep it freely. Used by the
// voices and the drums; one instance per sounding note or hit, so no sharing between threads.
#pragma once

#include <algorithm>
#include <cmath>

namespace trackgen {

enum class FilterMode { LowPass, BandPass, HighPass };

class StateVariableFilter {
  public:
    // `resonance` 0 is flat (Q 0.5), 1 is near self-oscillation (Q 10).
    void tune(double hz, double resonance, int rate) {
        double g = std::tan(3.14159265358979 * std::clamp(hz, 20.0, 0.45 * rate) / rate);
        k = 2.0 - 1.9 * resonance;
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        // The two integrators' update written out as one linear step of the state, so the
        // products run side by side instead of one after another.
        c11 = 2.0 * a1 - 1.0, c12 = -2.0 * a2, c1in = 2.0 * a2;
        c21 = 2.0 * a2, c22 = 1.0 - 2.0 * a3, c2in = 2.0 * a3;
    }

    double run(double v0, FilterMode mode) {
        double next1 = c11 * ic1 + c12 * ic2 + c1in * v0;
        double next2 = c21 * ic1 + c22 * ic2 + c2in * v0;
        // The band and low outputs are the integrators' mean over the step.
        double v1 = 0.5 * (ic1 + next1), v2 = 0.5 * (ic2 + next2);
        ic1 = next1;
        ic2 = next2;
        switch (mode) {
        case FilterMode::LowPass:
            return v2;
        case FilterMode::BandPass:
            return k * v1;
        case FilterMode::HighPass:
            return v0 - k * v1 - v2;
        }
        return v2;
    }

  private:
    double c11 = -1.0, c12 = 0.0, c1in = 0.0, c21 = 0.0, c22 = 1.0, c2in = 0.0, k = 2.0;
    double ic1 = 0.0, ic2 = 0.0;
};

} // namespace trackgen
