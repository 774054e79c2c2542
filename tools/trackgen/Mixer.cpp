#include "tools/trackgen/Mixer.h"

#include "tools/trackgen/Buffers.h"
#include "tools/trackgen/Filter.h"
#include "tools/trackgen/Voice.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

// The state-variable filter's resonance for Q 0.707 (k = 2 - 1.9 r = 1 / Q).
constexpr double butterworth = 0.308;

} // namespace

Mixer::Mixer(double seconds)
    : partBuffer(silentSamples(static_cast<size_t>(seconds * sampleRate))),
      stereo(silentSamples(partBuffer.size() * 2)), reverbSend(silentSamples(partBuffer.size())),
      chorusSend(silentSamples(partBuffer.size())), echoSend(silentSamples(partBuffer.size())) {}

void Mixer::placePart(const Placement& p) {
    double angle = (std::clamp(p.pan, -1.f, 1.f) + 1.0) * 0.7853981633974483;
    float gainLeft = static_cast<float>(std::cos(angle) * 1.4142135623730951);
    float gainRight = static_cast<float>(std::sin(angle) * 1.4142135623730951);
    DcBlocker blocker;
    // The side away from the pan gets the part late; at the centre, the right side does. The
    // last `lag` blocked samples wait in a ring, so the part buffer is cleared as it is read.
    size_t lag = static_cast<size_t>(p.spreadMs / 1000.f * sampleRate), slot = 0;
    std::vector<float> waiting(lag, 0.f);
    bool lateLeft = p.pan > 0.f;
    // A send that is off adds nothing: its buffer is left untouched.
    bool toReverb = p.reverb != 0.f, toChorus = p.chorus != 0.f, toEcho = p.echo != 0.f;
    for (size_t i = 0; i < partBuffer.size(); ++i) {
        float x = blocker.run(partBuffer[i]);
        partBuffer[i] = 0.f;
        float lagged = x;
        if (lag > 0) {
            lagged = waiting[slot];
            waiting[slot] = x;
            slot = slot + 1 == lag ? 0 : slot + 1;
        }
        stereo[2 * i] += (lateLeft ? lagged : x) * gainLeft;
        stereo[2 * i + 1] += (lateLeft ? x : lagged) * gainRight;
        if (toReverb) reverbSend[i] += x * p.reverb;
        if (toChorus) chorusSend[i] += x * p.chorus;
        if (toEcho) echoSend[i] += x * p.echo;
    }
}

std::vector<float> Mixer::finish(const Space& space) {
    Reverb reverb(space);
    Chorus chorus(space);
    Echo echo(space);
    DcBlocker blockLeft, blockRight;
    // Butterworth filters trim the sub and soften the top octave where the room asks for it.
    StateVariableFilter cutLeft, cutRight, topLeft, topRight;
    bool cut = space.lowCutHz > 0.f, top = space.highCutHz > 0.f;
    cutLeft.tune(space.lowCutHz, butterworth, sampleRate);
    cutRight.tune(space.lowCutHz, butterworth, sampleRate);
    topLeft.tune(space.highCutHz, butterworth, sampleRate);
    topRight.tune(space.highCutHz, butterworth, sampleRate);
    for (size_t i = 0; i < partBuffer.size(); ++i) {
        auto wet = reverb.run(reverbSend[i]);
        auto wide = chorus.run(chorusSend[i]);
        auto repeats = echo.run(echoSend[i]);
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        left = blockLeft.run(left + space.reverbLevel * wet[0] + space.chorusLevel * wide[0] +
                             space.echoLevel * repeats[0]);
        right = blockRight.run(right + space.reverbLevel * wet[1] + space.chorusLevel * wide[1] +
                               space.echoLevel * repeats[1]);
        if (cut) {
            left = static_cast<float>(cutLeft.run(left, FilterMode::HighPass));
            right = static_cast<float>(cutRight.run(right, FilterMode::HighPass));
        }
        if (top) {
            left = static_cast<float>(topLeft.run(left, FilterMode::LowPass));
            right = static_cast<float>(topRight.run(right, FilterMode::LowPass));
        }
    }
    return std::move(stereo);
}

} // namespace trackgen
