// Loudness and peak measurement of interleaved float PCM, shared by the generator's normaliser and
// limiter and by the tests that check the finished tracks: one implementation of each figure.
//
// The figures (integrated loudness, the loudness envelope, the true peak in dBTP) are the
// project's one meter's (loudness/Meter.h, libebur128: EBU R128 / ITU-R BS.1770-4). The limiter's
// detector, which needs each frame's own peak rather than a figure, oversamples four times with a
// windowed-sinc interpolator of its own.
// Pure functions of their input; safe to call from any thread.
#pragma once

#include <span>
#include <vector>

namespace trackgen {

// LUFS of `interleaved` (`channels` channels, left/right weighted 1, one channel counted twice);
// -70 for silence.
double integratedLoudness(std::span<const float> interleaved, int channels, int rate);

// Loudness (LUFS, K-weighted, ungated, at least -70) of each whole `windowSeconds` of the piece:
// how its level moves from section to section.
std::vector<double> loudnessEnvelope(std::span<const float> interleaved, int channels, int rate,
                                     double windowSeconds);

// For each frame, the largest magnitude between it and the next frame over all channels,
// after fourfold oversampling: what a converter would reach. Frames whose peak cannot pass
// `floor` may read anything from 0 to `floor` (the limiter only asks where a ceiling is passed).
std::vector<float> truePeakEnvelope(std::span<const float> interleaved, int channels, float floor = 0.f);
// The same into `envelope`, which keeps its memory from call to call.
void truePeakEnvelope(std::span<const float> interleaved, int channels, float floor,
                      std::vector<float>& envelope);

// The true peak of a piece at the generator's rate, in dB relative to full scale (dBTP); -240
// for silence.
double truePeakDb(std::span<const float> interleaved, int channels);

double toDb(double amplitude);
double fromDb(double db);

} // namespace trackgen
