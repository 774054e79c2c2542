// The musicdisk on the session bus: the MPRIS2 media-player interfaces under
// org.mpris.MediaPlayer2.<name>, so desktop media controls, media-key daemons and playerctl can
// see what plays and steer it.
//
// On Linux (platform/linux/MediaService.cpp) sdbus-c++ does the D-Bus work on a thread of this
// service's own, which answers property reads from the last published status and turns method
// calls into MediaActions posted to the user-interface thread as messages (MessageType::Media):
// the frame loop never waits on D-Bus.
// Without a session bus start() fails with a one-line reason; preventBusAutolaunch, called before
// anything else uses D-Bus, keeps D-Bus libraries (SDL's) from launching a bus daemon of their
// own, which would outlive the program. Windows has no session bus: there the service does
// nothing and start succeeds quietly.
// Thread rule: start, publish and stop on the user-interface thread; everything else on the
// service's thread. Limits: one service per process; no track list, no seeking.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct MediaIdentity {
    std::string busName;      // the last part of org.mpris.MediaPlayer2.<busName>
    std::string identity;     // what media controls show as the player's name
    std::string desktopEntry; // the desktop entry's name without .desktop
    std::string artUrl;       // a picture for every track
};

struct MediaStatus {
    std::string title;
    int track = 0; // the row, for the track id
    std::int64_t lengthMicroseconds = 0;
    bool paused = false;
    bool stopped = false; // nothing can play: reported as Stopped whatever `paused` says

    bool operator==(const MediaStatus&) const = default;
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

    bool start(const MediaIdentity& identity, const MediaStatus& status, std::string& reason);
    // Takes a new status; the bus hears of it (PropertiesChanged) from the service's thread.
    void publish(const MediaStatus& status);
    void stop();
    bool running() const;

  private:
    struct Bus;
    std::unique_ptr<Bus> bus;
};

} // namespace platform
