// The audio-only reference of cpu_share: the musicdisk's own sound path (the track player, the
// wave-out driver with its refill thread, the system wave device) playing one track, with no
// window and no rendering. What the musicdisk uses beyond this is the price of its picture.
//
//   audio_only <track.ogg>      (plays until the track ends or the process is stopped)
#include "audio/TrackPlayer.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_only <track.ogg>\n");
        return 2;
    }
    audio::TrackPlayer player;
    player.openTrack(argv[1]);
    if (!player.openFailure.empty()) {
        std::fprintf(stderr, "audio_only: %s: %s\n", argv[1], player.openFailure.c_str());
        return 1;
    }
    // One look a second: the reference's own main thread should cost nothing worth counting.
    while (!player.trackFinished) std::this_thread::sleep_for(std::chrono::seconds(1));
    player.closeOutput();
    return 0;
}
