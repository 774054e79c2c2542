#include "audio/TrackPlayer.h"

#include "platform/Report.h"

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
// Blocks in a row that decoded to nothing. Touched by the refill thread only while it runs, and
// reset by openTrack before the driver starts it.
int emptyBlocks = 0;

// Eight empty blocks are about 370 ms of silence at 44.1 kHz: far beyond any real gap.
constexpr int maxEmptyBlocks = 8;
// A gap (OV_HOLE) uses up at least one page of the file; 64 in one block means a broken stream.
constexpr int maxHolesPerBlock = 64;

void endOfTrack() {
    trackFinished = true;
    outputMuted = true;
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
        platform::report("AUDIO", "cannot open %s: %s", path, std::strerror(errno));
        return;
    }
    if (ov_open(file, &decoder, nullptr, 0) != 0) {
        platform::report("AUDIO", "%s is not an Ogg Vorbis track", path);
        std::fclose(file);
        return;
    }
    vorbis_info* info = ov_info(&decoder, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        platform::report("AUDIO", "%s has %d channels; only mono and stereo tracks play", path,
                         info ? info->channels : 0);
        ov_clear(&decoder);
        return;
    }
    driver.setDefaults();
    driver.sampleRate = static_cast<int>(info->rate);
    if (info->channels == 1) driver.formatFlags = 0;
    openedRate = info->rate;
    openedChannels = info->channels;
    currentLink = 0;
    emptyBlocks = 0;
    outputMuted = false;
    trackFinished = false;
    driver.open(window, PcmFillCallback);
}

void TrackPlayer::stopTrack() {
    driver.close();
}

void TrackPlayer::toggleMute() {
    outputMuted = !outputMuted;
}

char* PcmFillCallback(int* count, char* destination) {
    const int length = *count * 2;
    if (length <= 0) return destination;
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
