// One EBU R128 meter over libebur128: integrated loudness (gated, LUFS), true peak (dBTP, 4x
// oversampled below 96 kHz) and the ungated loudness of the last window, fed interleaved PCM of
// 16-bit or float samples. The project's one meter: the loudness book and the track generator's
// mastering both measure through it.
// A mono meter counts its channel twice (libebur128's dual mono): a mono track plays on both
// speakers, so it is measured as heard.
// Thread rule: one thread at a time per meter; albumLoudness reads its meters, which nobody may
// feed meanwhile.
#pragma once

#include <cstdint>
#include <vector>

namespace loudness {

class Meter {
  public:
    // `windowSeconds` > 0 lets window() measure that much; 0 leaves it out (less memory).
    Meter(int channels, long rate, double windowSeconds = 0.0);
    ~Meter();
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    // False when the meter could not be made (no memory, a rate or channel count it refuses).
    bool ok() const;
    void add(const std::int16_t* interleaved, long frames);
    void add(const float* interleaved, long frames);

    // LUFS of everything added; -infinity for silence (nothing passes the gates).
    double integratedLufs() const;
    // dBTP of everything added, the largest of its channels; -infinity for silence.
    double truePeakDb() const;
    // LUFS, K-weighted and ungated, of the last `windowSeconds` given to the constructor.
    double windowLufs() const;

    // LUFS of all the meters' audio as one programme: their blocks gated together.
    static double albumLoudness(const std::vector<const Meter*>& meters);

  private:
    struct State; // libebur128's, whose type cannot be declared ahead
    State* state = nullptr;
    int channelCount;
    unsigned long windowMs;
};

double toDb(double amplitude);
double fromDb(double db);

} // namespace loudness
