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
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    double run(double v0, FilterMode mode) {
        double v3 = v0 - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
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
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 2.0, ic1 = 0.0, ic2 = 0.0;
};

} // namespace trackgen
