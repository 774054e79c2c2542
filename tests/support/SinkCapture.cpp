/*
 * Locates a decoded track inside recorded sink bytes and checks it frame by frame. The search uses
 * a 1024-byte piece of the track taken after the lead; from there two byte offsets, one in the
 * capture and one in the track, advance together while frames match. Extra silence in the capture
 * moves only the capture's offset, and a dropout moves only the track's.
 */
#include "tests/support/SinkCapture.h"

namespace testsupport {

std::size_t bytesOf(std::chrono::milliseconds time) {
    // Truncates to whole frames before multiplying by the frame size, so the offset never splits a
    // frame.
    return static_cast<std::size_t>(captureFormat.rate * time.count() / 1000) * frameBytes;
}

bool silent(const std::string& bytes, std::size_t from, std::size_t length) {
    return from + length <= bytes.size() && bytes.find_first_not_of('\0', from) >= from + length;
}

bool zeroFrame(const std::string& bytes, std::size_t at) {
    return bytes.compare(at, frameBytes, std::string(frameBytes, '\0')) == 0;
}

std::string fromFirstSound(const std::string& sound) {
    const std::size_t first = sound.find_first_not_of('\0');
    return first == std::string::npos ? std::string() : sound.substr(first / frameBytes * frameBytes);
}

Followed follow(const std::string& capture, const std::string& track, std::size_t from) {
    Followed out;
    const std::size_t lead = bytesOf(trackLead);
    // The track must be at least as long as the lead, or substr throws.
    out.begin = capture.find(track.substr(lead, 1024), from);
    if (out.begin == std::string::npos) {
        out.why = "the track was not found";
        return out;
    }
    std::size_t c = out.begin, t = lead;
    bool afterSilence = false;
    while (t < track.size()) {
        if (c + frameBytes > capture.size()) {
            out.why = "the capture ends at track frame " + std::to_string(t / frameBytes);
            return out;
        }
        if (capture.compare(c, frameBytes, track, t, frameBytes) == 0) {
            t += frameBytes;
            afterSilence = false;
        } else if (zeroFrame(capture, c)) {
            afterSilence = true;
        } else {
            // Only a mismatch straight after silence can be a dropout. The search starts at t, so
            // `later - t` cannot wrap, and c stays put: the same capture frame is compared again
            // at the new place.
            std::size_t later = afterSilence ? track.find(capture.substr(c, 256), t) : std::string::npos;
            if (later == std::string::npos || later - t > bytesOf(longestDropout) ||
                later + bytesOf(exactEnd) > track.size()) {
                out.why = "track frame " + std::to_string(t / frameBytes) + " of " +
                          std::to_string(track.size() / frameBytes) + " is not where it should be";
                return out;
            }
            ++out.dropouts;
            t = later;
            continue;
        }
        c += frameBytes;
    }
    out.whole = true;
    out.end = c;
    return out;
}

} // namespace testsupport
