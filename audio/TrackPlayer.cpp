#include "audio/TrackPlayer.h"

#include "audio/TrackFile.h"

#include <cstring>

namespace audio {

TrackPlayer trackPlayer;
OggVorbis_File decoder;
std::atomic<bool> outputMuted{false};
std::atomic<bool> trackFinished{false};

namespace {

// The format the device was opened with; a later link of a chained stream must match it.
long openedRate = 0;
int openedChannels = 0;
int currentLink = 0;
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
// another format. It is never asked again for this track (after a hard error libvorbis may divide
// by zero on the next read), whatever mute toggles follow.
bool decoderDone = false;
int ringBuffers = 0; // the driver's bufferCount, for the fill function

// Eight empty blocks are about 370 ms of silence at 44.1 kHz: far beyond any real gap.
constexpr int maxEmptyBlocks = 8;
// A gap (OV_HOLE) uses up at least one page of the file; 64 in one block means a broken stream.
constexpr int maxHolesPerBlock = 64;

// The buffer being filled holds the end. Every later fill call refills the ring's next buffer,
// once the device has played it: the call for this same buffer, a whole ring later, means the
// device has played the last decoded sample.
void endOfTrack() {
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

bool linkMatches(int link) {
    if (link == currentLink) return true;
    vorbis_info* info = ov_info(&decoder, link);
    if (info == nullptr || info->rate != openedRate || info->channels != openedChannels) return false;
    currentLink = link;
    return true;
}

} // namespace

void resetPlayer() {
    ov_clear(&decoder);
    outputMuted = false;
    trackFinished = false;
}

void TrackPlayer::setWindow(platform::Window* w) {
    window = w;
}

void TrackPlayer::openTrack(const char* path, const std::atomic<bool>* cancel) {
    ov_clear(&decoder);
    lengthMicroseconds = 0;
    playedMicroseconds = 0;
    if (!openTrackFile(path, decoder, openFailure, cancel)) return;
    const vorbis_info* info = ov_info(&decoder, -1);
    openFailure.clear();
    const double seconds = ov_time_total(&decoder, -1);
    lengthMicroseconds = seconds > 0 ? static_cast<std::int64_t>(seconds * 1e6) : 0;
    driver.setDefaults();
    driver.sampleRate = static_cast<int>(info->rate);
    if (info->channels == 1) driver.formatFlags = 0;
    openedRate = info->rate;
    openedChannels = info->channels;
    currentLink = 0;
    emptyBlocks = 0;
    fillsUntilPlayed = 0;
    decoderDone = false;
    ringBuffers = driver.bufferCount;
    fillsBeforePlayed = ringBuffers;
    framesPlayed = 0;
    outputMuted = false;
    trackFinished = false;
    driver.open(window, PcmFillCallback);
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
    OggVorbis_File probe;
    std::string reason;
    if (!openTrackFile(path, probe, reason)) return false;
    ov_clear(&probe);
    return true;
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

    int written = 0;
    int holes = 0;
    int link = 0;
    while (written < length) {
        long n = ov_read(&decoder, destination + written, length - written, 0, 2, 1, &link);
        if (n == OV_HOLE) {
            if (++holes > maxHolesPerBlock) break;
            continue;
        }
        if (n <= 0) {
            endOfTrack(); // the end, or damage the decoder cannot get past
            return destination;
        }
        if (!linkMatches(link)) {
            std::memset(destination + written, 0, static_cast<size_t>(n));
            endOfTrack();
            return destination;
        }
        written += static_cast<int>(n);
    }
    emptyBlocks = written == 0 ? emptyBlocks + 1 : 0;
    if (emptyBlocks >= maxEmptyBlocks) endOfTrack();
    return destination;
}

} // namespace audio
