#include "audio/TrackPlayer.h"

#include <cerrno>
#include <cstdio>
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
int ringBuffers = 0; // the driver's bufferCount, for the fill function

// Eight empty blocks are about 370 ms of silence at 44.1 kHz: far beyond any real gap.
constexpr int maxEmptyBlocks = 8;
// A gap (OV_HOLE) uses up at least one page of the file; 64 in one block means a broken stream.
constexpr int maxHolesPerBlock = 64;

// The buffer being filled holds the end. Every later fill call refills the ring's next buffer,
// once the device has played it: the call for this same buffer, a whole ring later, means the
// device has played the last decoded sample.
void endOfTrack() {
    outputMuted = true;
    fillsUntilPlayed = ringBuffers;
}

void countPlayedBuffer() {
    if (fillsUntilPlayed > 0 && --fillsUntilPlayed == 0) trackFinished = true;
}

const char* openError(int code) {
    switch (code) {
    case OV_EREAD:
        return "the file cannot be read";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "damaged Vorbis headers";
    default:
        return "the decoder cannot open it";
    }
}

std::string channelError(int channels) {
    return std::to_string(channels) + " channels; only mono and stereo tracks play";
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

void TrackPlayer::openTrack(const char* path) {
    ov_clear(&decoder);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        openFailure = std::strerror(errno);
        return;
    }
    if (int code = ov_open(file, &decoder, nullptr, 0); code != 0) {
        std::fclose(file);
        openFailure = openError(code);
        return;
    }
    vorbis_info* info = ov_info(&decoder, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        openFailure = channelError(info ? info->channels : 0);
        ov_clear(&decoder);
        return;
    }
    openFailure.clear();
    driver.setDefaults();
    driver.sampleRate = static_cast<int>(info->rate);
    if (info->channels == 1) driver.formatFlags = 0;
    openedRate = info->rate;
    openedChannels = info->channels;
    currentLink = 0;
    emptyBlocks = 0;
    fillsUntilPlayed = 0;
    ringBuffers = driver.bufferCount;
    outputMuted = false;
    trackFinished = false;
    driver.open(window, PcmFillCallback);
}

void TrackPlayer::stopTrack() {
    driver.close();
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
    if (ov_fopen(path, &probe) != 0) return false;
    vorbis_info* info = ov_info(&probe, -1);
    bool playable = info != nullptr && info->channels >= 1 && info->channels <= 2;
    ov_clear(&probe);
    return playable;
}

char* PcmFillCallback(int* count, char* destination) {
    const int length = *count * 2;
    if (length <= 0) return destination;
    countPlayedBuffer();
    std::memset(destination, 0, static_cast<size_t>(length));
    if (outputMuted) return destination;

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
