/*
 * Plays queued buffers out as whole frames, while a four-state gain decides whether they are
 * copied untouched, ramped or held back. fadeOut and fadeIn only change the state and the ramp
 * position; take copies, moves the ramp on and ends it. reset runs fadeOut and take to pull out
 * the rest of a fade before it hands the queue back.
 */
#include "pcm/PcmQueue.h"

#include "pcm/PcmFade.h"

#include <algorithm>
#include <cstring>

namespace platform {

void PcmQueue::begin(const WaveFormat& format) {
    // A frame size of zero would make take divide by zero.
    bytesPerFrame = format.blockAlign == 0 ? 2 : format.blockAlign;
    rampFrames = fadeFrames(format.samplesPerSec);
    gain = Gain::Full;
    framesPlayed = 0;
}

void PcmQueue::push(WaveHeader& header) {
    header.flags.fetch_and(~waveHeaderDone);
    queue.push_back(&header);
}

// Both ramps run over the same frames; turning midway starts the other one at the gain reached.
void PcmQueue::fadeOut() {
    if (gain == Gain::Full) ramp = 0;
    // With a ramp of 220, 50 frames into a fade-in the gain is 50/220; ramp becomes 170 and the
    // next frame gets 49/220.
    if (gain == Gain::FadingIn) ramp = rampFrames - ramp;
    if (gain == Gain::Full || gain == Gain::FadingIn) gain = Gain::FadingOut;
}

void PcmQueue::fadeIn() {
    if (gain == Gain::Silent) ramp = 0;
    if (gain == Gain::FadingOut) ramp = rampFrames - ramp;
    if (gain == Gain::Silent || gain == Gain::FadingOut) gain = Gain::FadingIn;
}

int PcmQueue::take(std::uint8_t* bytes, int length) {
    const int channels = bytesPerFrame / 2;
    int copied = 0;
    while (copied + bytesPerFrame <= length && gain != Gain::Silent && !queue.empty()) {
        WaveHeader* header = queue.front();
        int frames =
            std::min(length - copied, static_cast<int>(header->bufferLength - offset)) / bytesPerFrame;
        const bool fading = gain == Gain::FadingOut || gain == Gain::FadingIn;
        // Stops at the end of the ramp, so that the next round copies at full gain or the loop
        // ends in silence.
        if (fading) frames = std::min(frames, rampFrames - ramp);
        const int n = frames * bytesPerFrame;
        std::memcpy(bytes + copied, header->data + offset, static_cast<size_t>(n));
        if (fading) {
            applyFade(reinterpret_cast<std::int16_t*>(bytes + copied), frames, channels, ramp, rampFrames,
                      gain == Gain::FadingOut ? FadeDirection::Out : FadeDirection::In);
            ramp += frames;
            if (ramp >= rampFrames) gain = gain == Gain::FadingOut ? Gain::Silent : Gain::Full;
        }
        copied += n;
        offset += static_cast<std::uint32_t>(n);
        // With 4-byte frames a 10-byte buffer gives two frames, and its last 2 bytes are dropped.
        if (header->bufferLength - offset < static_cast<std::uint32_t>(bytesPerFrame)) {
            queue.pop_front();
            offset = 0;
            markDone(*header);
        }
    }
    if (gain == Gain::FadingOut && queue.empty()) gain = Gain::Silent; // nothing left to ramp
    framesPlayed += static_cast<std::uint32_t>(copied / bytesPerFrame);
    return copied;
}

std::vector<std::int16_t> PcmQueue::reset() {
    // Leaves a silent queue silent, so a reset after a finished pause returns no tail.
    fadeOut();
    std::vector<std::int16_t> tail;
    if (gain == Gain::FadingOut) {
        tail.assign(static_cast<std::size_t>((rampFrames - ramp) * bytesPerFrame / 2), 0);
        // The queue may hold less than the rest of the ramp, so the tail shrinks to what take
        // copied.
        tail.resize(static_cast<std::size_t>(
            take(reinterpret_cast<std::uint8_t*>(tail.data()), static_cast<int>(tail.size() * 2)) / 2));
    }
    for (WaveHeader* header : queue) markDone(*header);
    queue.clear();
    offset = 0;
    framesPlayed = 0;
    gain = Gain::Full;
    return tail;
}

} // namespace platform
