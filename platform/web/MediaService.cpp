// The musicdisk in the browser's media controls: navigator.mediaSession, the web's MPRIS.
//
// The metadata names the track and, as its album, the disk (the page's title, which the window
// sets); play, pause, next and previous come back as Media messages to the loop, as the
// session bus's calls do on the desktop. The playback state and the position within the track's
// length go to the browser as they change. A page is always an instance of its own: the claim
// always succeeds and there is no holder to raise. Browsers without a Media Session leave the
// service off, with the reason.
// Thread rule: the page's one thread.
#include "platform/MediaService.h"

#include "platform/Window.h"

#include <emscripten.h>

// The script inside EM_JS is JavaScript, which clang-format would break.
// clang-format off
namespace platform {

struct MediaService::Bus {
    MediaStatus published;
};

namespace {

EM_JS(int, startMediaSession, (), {
    if (!navigator.mediaSession) return 0;
    const act = (action) => () => _glasswingWebPost(7, action, 0, 0);
    const handlers = {play: 3, pause: 4, nexttrack: 1, previoustrack: 2, stop: 6};
    for (const name in handlers) {
        try {
            navigator.mediaSession.setActionHandler(name, act(handlers[name]));
        } catch (e) {
            // An action this browser does not know: the others still work.
        }
    }
    return 1;
});

EM_JS(void, publishMediaSession, (const char* title, int playback), {
    if (!navigator.mediaSession) return;
    navigator.mediaSession.metadata = new MediaMetadata({title: UTF8ToString(title), album: document.title});
    navigator.mediaSession.playbackState = ['playing', 'paused', 'none'][playback];
});

EM_JS(void, publishMediaPosition, (double seconds, double length), {
    if (!navigator.mediaSession || !navigator.mediaSession.setPositionState || !(length > 0)) return;
    navigator.mediaSession.setPositionState({duration: length, playbackRate: 1,
                                             position: Math.min(seconds, length)});
});

void publishStatus(const MediaStatus& status) {
    publishMediaSession(status.title.c_str(), static_cast<int>(status.playback));
}

} // namespace

MediaService::MediaService() = default;
MediaService::~MediaService() = default;

void MediaService::preventBusAutolaunch() {}

BusClaim MediaService::claim(const std::string&, bool, std::string&) {
    return BusClaim::Claimed;
}

bool MediaService::raiseHolder(std::string&) {
    return false;
}

bool MediaService::start(const MediaIdentity&, const MediaStatus& status, std::string& reason) {
    if (!startMediaSession()) {
        reason = "This browser has no Media Session: media keys do not reach the musicdisk";
        return false;
    }
    bus = std::make_unique<Bus>();
    bus->published = status;
    publishStatus(status);
    return true;
}

void MediaService::publish(const MediaStatus& status) {
    if (!bus || bus->published == status) return;
    bus->published = status;
    publishStatus(status);
}

void MediaService::publishPosition(std::int64_t microseconds, bool) {
    if (!bus) return;
    publishMediaPosition(static_cast<double>(microseconds) / 1e6,
                         static_cast<double>(bus->published.lengthMicroseconds) / 1e6);
}

void MediaService::stop() {
    bus.reset();
}

bool MediaService::running() const {
    return bus != nullptr;
}

} // namespace platform
