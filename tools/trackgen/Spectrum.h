// Power spectra of short frames, for the track measurements (energy above a frequency, chroma).
//
// A radix-2 complex FFT on a Hann-windowed mono frame; `size` must be a power of two. Pure
// functions; any thread.
#pragma once

#include <span>
#include <vector>

namespace trackgen {

// |X[k]|^2 for k = 0 .. size/2 of the Hann-windowed `frame` (frame.size() is a power of two).
std::vector<double> powerSpectrum(std::span<const float> frame);

} // namespace trackgen
