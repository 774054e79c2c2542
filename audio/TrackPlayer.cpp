#include "audio/TrackPlayer.h"

#include "platform/Report.h"
#include "tables/AudioTable.h"

#include <algorithm>
#include <cstring>

namespace audio {

TrackPlayer trackPlayer;
std::atomic<bool> outputMuted{false};
std::atomic<bool> trackFinished{false};

namespace {

// The open track's decoder and the path it reads, for the line that says why it ended early.
std::unique_ptr<Decoder> decoder;
std::string decoderPath;
int openedChannels = 0;
long openedRate = 0;
// Blocks in a row that decoded to nothing, and after the end of the stream the fill calls still
// to come until the buffer holding the end is handed back played. Touched by the refill thread
// only while it runs, and reset by openTrack before the driver starts it.
int emptyBlocks = 0;
int fillsUntilPlayed = 0;
// The fill calls of the first round of the ring, whose buffers nothing has played yet; every
// later call refills a buffer the device has played, whose frames count as played.
int fillsBeforePlayed = 0;
std::int64_t framesPlayed = 0;
// The decoder has given its last sample: the end, an error it cannot get past, or a link in
// another format. It is never asked again for this track (after a hard error a library may divide
// by zero on the next read), whatever mute toggles follow.
bool decoderDone = false;
int ringBuffers = 0; // the driver's bufferCount, for the fill function

// Eight empty blocks are about 370 ms of silence at 44.1 kHz: far beyond any real gap.
constexpr int maxEmptyBlocks = 8;

// The buffer being filled holds the end. Every later fill call refills the ring's next buffer,
// once the device has played it: the call for this same buffer, a whole ring later, means the
// device has played the last decoded sample.
void endOfTrack() {
    if (!decoderDone && decoder != nullptr && !decoder->error().empty())
        platform::report("AUDIO", "%s ends early: %s", decoderPath.c_str(), decoder->error().c_str());
    decoderDone = true;
    outputMuted = true;
    fillsUntilPlayed = ringBuffers;
}

void countPlayedBuffer(int values) {
    if (fillsBeforePlayed > 0) {
        --fillsBeforePlayed;
    } else {
        framesPlayed += values / openedChannels;
        trackPlayer.playedMicroseconds = framesPlayed * 1000000 / openedRate;
    }
    if (fillsUntilPlayed > 0 && --fillsUntilPlayed == 0) trackFinished = true;
}

// Reads up to `frames` frames; a read that comes short without the end is damage the decoder cut
// off, and ends the block so that one block never does more than one bounded read of it.
long decodeBlock(std::int16_t* into, long frames) {
    long written = 0;
    while (written < frames && !decoder->finished()) {
        const long asked = frames - written;
        const long n = decoder->read(into + written * openedChannels, asked);
        written += n;
        if (n < asked && !decoder->finished()) break;
    }
    return written;
}

} // namespace

void resetPlayer() {
    decoder.reset();
    outputMuted = false;
    trackFinished = false;
}

void TrackPlayer::openTrack(const char* path, const std::atomic<bool>* cancel) {
    decoder.reset();
    lengthMicroseconds = 0;
    playedMicroseconds = 0;
    driver.setDefaults();
    decoder = openDecoder(path, DecoderOptions{driver.sampleRate, cancel, true}, openFailure);
    if (decoder == nullptr) return;
    openFailure.clear();
    decoderPath = path;
    openedRate = decoder->rate();
    openedChannels = decoder->channels();
    lengthMicroseconds = decoder->frames() * 1000000 / openedRate;
    driver.sampleRate = static_cast<int>(openedRate);
    if (openedChannels == 1) driver.formatFlags = 0;
    emptyBlocks = 0;
    fillsUntilPlayed = 0;
    decoderDone = false;
    ringBuffers = driver.bufferCount;
    fillsBeforePlayed = ringBuffers;
    framesPlayed = 0;
    outputMuted = false;
    trackFinished = false;
    driver.open(PcmFillCallback);
}

void TrackPlayer::stopTrack() {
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

bool TrackPlayer::canOpen(const char* path) {
    std::string reason;
    return openDecoder(path, DecoderOptions{tables::waveOutDefaults.sampleRate}, reason) != nullptr;
}

char* PcmFillCallback(int* count, char* destination) {
    const int length = *count * 2;
    if (length <= 0) return destination;
    countPlayedBuffer(*count);
    std::memset(destination, 0, static_cast<size_t>(length));
    if (outputMuted) return destination;
    if (decoderDone) { // unmuted after the end: the end again, without asking the decoder
        endOfTrack();
        return destination;
    }
    auto* samples = reinterpret_cast<std::int16_t*>(destination);
    const long frames = *count / openedChannels;
    const long written = decodeBlock(samples, frames);
    // A decoder may have written past what it handed back (a link in another format): silence.
    std::fill(samples + written * openedChannels, samples + *count, std::int16_t{0});
    if (decoder->finished()) {
        endOfTrack();
        return destination;
    }
    emptyBlocks = written == 0 ? emptyBlocks + 1 : 0;
    if (emptyBlocks >= maxEmptyBlocks) endOfTrack();
    return destination;
}

} // namespace audio
