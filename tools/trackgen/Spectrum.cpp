/*
 * Windows the frame into a complex array, reorders it and transforms it in place, then keeps the
 * squared magnitudes.
 */
#include "tools/trackgen/Spectrum.h"

#include <cmath>
#include <complex>
#include <utility>

namespace trackgen {

std::vector<double> powerSpectrum(std::span<const float> frame) {
    const size_t n = frame.size();
    const double pi = 3.14159265358979323846;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = frame[i] * (0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n)));
    // j counts with its bits reversed, carrying from the top bit down: for n = 8, i = 1, 2, 3
    // gives j = 4, 2, 6. Testing i < j swaps each pair once instead of swapping it back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * pi / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                std::complex<double> a = x[start + k], b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
            }
        }
    }
    // Real input makes the bins above n/2 mirror those below.
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k) power[k] = std::norm(x[k]);
    return power;
}

} // namespace trackgen
