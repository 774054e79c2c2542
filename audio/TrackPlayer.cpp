#include "audio/TrackPlayer.h"

#include "platform/Report.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

// Eight empty blocks are about 370 ms of silence at 44.1 kHz: far beyond any real gap.
constexpr int maxEmptyBlocks = 8;

} // namespace

TrackPlayer::~TrackPlayer() {
    driver.close(); // before the members the refill thread uses go
}

void TrackPlayer::openTrack(const char* path, const std::atomic<bool>* cancel) {
    current.reset();
    {
        std::lock_guard lock(nextMutex);
        next.reset();
    }
    {
        std::lock_guard lock(heardMutex);
        heard.clear();
        joinedPath.clear();
        joinTaken = false;
    }
    toHear.clear();
    lengthMicroseconds = 0;
    playedMicroseconds = 0;
    std::unique_ptr<TrackStream> track = TrackStream::open(path, outputRate, cancel, openFailure);
    if (track == nullptr) return;
    openFailure.clear();
    if (gains != nullptr) track->gain = gains->gainFor(track->path);
    lengthMicroseconds = track->lengthMicroseconds();
    current = std::move(track);
    ++tracksOpened;
    {
        std::lock_guard lock(heardMutex);
        heard = path;
    }
    if (!driver.started) {
        driver.setDefaults();
        driver.sampleRate = static_cast<int>(outputRate);
        driver.formatFlags = 1;
        stage = OutputStage(outputRate);
    }
    stage.reset();
    emptyBlocks = 0;
    decoderDone = false;
    ringBuffers = driver.bufferCount;
    fillsBeforePlayed = ringBuffers;
    framesPlayed = 0;
    outputMuted = false;
    trackFinished = false;
    driver.open(PcmFillCallback, this);
}

void TrackPlayer::stopTrack() {
    driver.halt();
    playedMicroseconds = 0;
}

void TrackPlayer::closeOutput() {
    driver.close();
    playedMicroseconds = 0;
}

void TrackPlayer::toggleMute() {
    if (!outputMuted) {
        driver.pause();
        outputMuted = true;
    } else {
        outputMuted = false;
        driver.resume();
    }
}

void TrackPlayer::prepareNext(const std::string& path, const std::string& streamName,
                              const std::atomic<bool>* cancel) {
    std::string reason;
    std::unique_ptr<TrackStream> track = TrackStream::open(path, outputRate, cancel, reason);
    if (track != nullptr) {
        track->streamName = streamName;
        if (gains != nullptr) track->gain = gains->gainFor(track->path);
        track->decodeAhead(tables::playerOutput.framesDecodedAhead);
    }
    std::lock_guard lock(nextMutex);
    next = std::move(track);
}

bool TrackPlayer::takeJoined(const std::string& path) {
    std::lock_guard lock(heardMutex);
    if (joinedPath.empty() || joinedPath != path) return false;
    joinedPath.clear();
    joinTaken = true;
    return true;
}

std::string TrackPlayer::heardPath() {
    std::lock_guard lock(heardMutex);
    return heard;
}

bool TrackPlayer::canOpen(const char* path) {
    std::string reason;
    return openDecoder(path, DecoderOptions{tables::waveOutDefaults.sampleRate}, reason) != nullptr;
}

void TrackPlayer::reportEarlyEnd() {
    if (!current->error().empty())
        platform::report("AUDIO", "%s ends early: %s", current->path.c_str(), current->error().c_str());
}

// The buffer being filled holds the end. Every later fill call refills the ring's next buffer,
// once the device has played it: the call for this same buffer, a whole ring later, means the
// device has played the last sample.
void TrackPlayer::endOfTrack() {
    if (!decoderDone) reportEarlyEnd();
    decoderDone = true;
    outputMuted = true;
    std::erase_if(toHear, [](const Heard& h) { return !h.join; });
    toHear.push_back(Heard{ringBuffers, false, {}, 0, 0});
}

// The track that ended is followed by the one opened ahead, from frame `framesBefore` of the
// `frames` of this block on; false when none is ready.
bool TrackPlayer::joinNext(long framesBefore, long frames) {
    std::unique_ptr<TrackStream> following;
    {
        std::lock_guard lock(nextMutex);
        following = std::move(next);
    }
    if (following == nullptr) return false;
    reportEarlyEnd();
    current = std::move(following);
    toHear.push_back(
        Heard{ringBuffers, true, current->path, current->lengthMicroseconds(), frames - framesBefore});
    std::lock_guard lock(heardMutex);
    joinedPath = current->path;
    joinTaken = false;
    return true;
}

void TrackPlayer::hear(const Heard& h) {
    if (!h.join) {
        trackFinished = true;
        return;
    }
    framesPlayed = h.framesAfter;
    lengthMicroseconds = h.lengthMicroseconds;
    std::lock_guard lock(heardMutex);
    heard = h.path;
    if (!joinTaken) trackFinished = true;
}

void TrackPlayer::countPlayedBuffer(int values) {
    if (fillsBeforePlayed > 0)
        --fillsBeforePlayed;
    else
        framesPlayed += values / 2;
    for (Heard& h : toHear) --h.fillsLeft;
    while (!toHear.empty() && toHear.front().fillsLeft <= 0) {
        hear(toHear.front());
        toHear.pop_front();
    }
    playedMicroseconds = framesPlayed * 1000000 / outputRate;
}

// While a track's level is not known, it is asked again until its first sample is filled.
void TrackPlayer::askGain(TrackStream& track) {
    if (gains != nullptr && !track.gain && track.framesOut == 0) track.gain = gains->gainFor(track.path);
}

// Fills up to `frames` stereo frames, across joins; returns how many came. A read cut short on
// damage ends the block; an end with no next track ready ends the track.
long TrackPlayer::fillFrom(std::int16_t* into, long frames) {
    mixed.resize(static_cast<std::size_t>(frames) * 2);
    long written = 0;
    while (written < frames) {
        TrackStream& track = *current;
        askGain(track);
        const long asked = frames - written;
        const long n = track.read(mixed.data() + 2 * written, asked);
        stage.process(mixed.data() + 2 * written, n, track.gain.value_or(1.0f), into + 2 * written);
        track.framesOut += n;
        written += n;
        if (track.finished()) {
            if (joinNext(written, frames)) continue;
            endOfTrack();
            break;
        }
        if (n < asked) break;
    }
    return written;
}

void TrackPlayer::fill(int values, std::int16_t* into) {
    countPlayedBuffer(values);
    std::fill(into, into + values, std::int16_t{0});
    if (outputMuted || current == nullptr) return;
    if (decoderDone) { // unmuted after the end: the end again, without asking the decoder
        endOfTrack();
        return;
    }
    const long written = fillFrom(into, values / 2);
    if (decoderDone) return;
    emptyBlocks = written == 0 ? emptyBlocks + 1 : 0;
    if (emptyBlocks >= maxEmptyBlocks) endOfTrack();
}

char* PcmFillCallback(void* context, int* count, char* destination) {
    if (*count <= 0) return destination;
    static_cast<TrackPlayer*>(context)->fill(*count, reinterpret_cast<std::int16_t*>(destination));
    return destination;
}

} // namespace audio
