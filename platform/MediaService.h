// The musicdisk on the session bus: the MPRIS2 media-player interfaces under
// org.mpris.MediaPlayer2.<name>, so desktop media controls, media-key daemons and playerctl can
// see what plays and steer it, and a second start can find the first.
//
// sdbus-c++ does the D-Bus work on a thread of this service's own, which answers property reads
// from the last published status and position and turns method calls into MediaActions posted to
// the user-interface thread as messages (MessageType::Media): the frame loop never waits on
// D-Bus. Volume is the sound output's own stream volume (platform/WaveDevice.h), read and set
// there from the service's thread; a change from anywhere is signalled. Rate, LoopStatus
// ("Playlist": the list wraps) and Shuffle (false) take any value set and keep their own.
// Start-up claims the player's name first (`claim`), before SDL or any other thread starts: a
// bus that does not answer within about a second counts as none, and D-Bus is then kept from the
// rest of the process too (SDL would wait for such a bus without end). Without a session bus
// claim fails with a one-line reason; preventBusAutolaunch, called before anything else uses
// D-Bus, keeps D-Bus libraries (SDL's) from launching a bus daemon of their own, which would
// outlive the program.
// Windows has no session bus: there the service does nothing, claim and start succeed
// quietly. Thread rule: claim, raiseHolder, start, publish, publishPosition and stop on the user-interface
// thread; everything else on the service's thread. Limits: one service per process; no track
// list, no seeking.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct MediaIdentity {
    std::string identity;     // what media controls show as the player's name
    std::string desktopEntry; // the desktop entry's name without .desktop
    std::string artUrl;       // a picture for every track
};

enum class Playback { Playing, Paused, Stopped };

struct MediaStatus {
    std::string title;
    std::string album, artist; // the disk's title and author; no artist when empty
    int track = 0;             // the row, for the track id
    std::int64_t lengthMicroseconds = 0;
    Playback playback = Playback::Playing;

    bool operator==(const MediaStatus&) const = default;
};

// What start-up found on the session bus.
enum class BusClaim {
    Claimed,     // the player's name (or, beside another instance, one of this process's own)
    HeldByOther, // another instance holds the player's name
    NoBus,       // no session bus, or one that does not answer: MPRIS is off
};

class MediaService {
  public:
    MediaService();
    ~MediaService();
    MediaService(const MediaService&) = delete;
    MediaService& operator=(const MediaService&) = delete;

    // Where no session bus can be found (no address, no $XDG_RUNTIME_DIR/bus), points the
    // session bus address at one that never connects, as the D-Bus libraries would otherwise
    // launch a daemon. Call before other threads start.
    static void preventBusAutolaunch();

    // Connects and asks for org.mpris.MediaPlayer2.<busName>. Where another instance holds it,
    // `beside` takes a name of this process's own instead (Claimed); otherwise HeldByOther.
    // NoBus says why in `reason`. Call before other threads start (it may set the environment).
    BusClaim claim(const std::string& busName, bool beside, std::string& reason);
    // After HeldByOther: asks the instance that holds the name to raise its window; false with
    // a reason when it does not answer within about a second.
    bool raiseHolder(std::string& reason);
    // After Claimed: offers the player and starts the service's thread.
    bool start(const MediaIdentity& identity, const MediaStatus& status, std::string& reason);
    // Takes a new status; the bus hears of it (PropertiesChanged) from the service's thread.
    void publish(const MediaStatus& status);
    // The played position of the track; `jumped` signals Seeked (a new track, a stop).
    void publishPosition(std::int64_t microseconds, bool jumped);
    void stop();
    bool running() const;

  private:
    struct Bus;
    std::unique_ptr<Bus> bus;
};

} // namespace platform
