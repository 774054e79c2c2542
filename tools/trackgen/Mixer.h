// The mixing desk: parts are rendered one at a time into a mono part buffer, DC-blocked, panned
// with a constant-power law and sent to the reverb, chorus and echo; finish() adds the effects,
// trims the sub and the top octave where the room asks for it and blocks DC on the stereo mix.
// Offline, single-threaded.
//
// Memory: six mono buffers' worth of the piece's length (about 42 MB each for four minutes).
#pragma once

#include "tools/trackgen/Effects.h"

#include <vector>

namespace trackgen {

struct Placement {
    float pan = 0.f;                              // -1 left .. 1 right
    float reverb = 0.f, chorus = 0.f, echo = 0.f; // send levels
    float spreadMs = 0.f;                         // the far side hears the part this much later: a wide image
};

class Mixer {
  public:
    explicit Mixer(double seconds);

    // The silent mono buffer the next part is rendered into.
    std::vector<float>& part() { return partBuffer; }
    // Mixes the part buffer in and clears it.
    void placePart(const Placement& placement);
    // Interleaved stereo with reverb, chorus and echo, free of DC; not yet normalised. Once.
    std::vector<float> finish(const Space& space);

  private:
    std::vector<float> partBuffer, stereo, reverbSend, chorusSend, echoSend; // stereo interleaved
};

} // namespace trackgen
