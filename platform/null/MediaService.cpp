// The media service where the system has no media bus (Windows, the null back end): there is
// no session bus to offer the player on, so the service does nothing, and claim and start
// succeed quietly (every start is an instance of its own). On Windows the media keys still reach
// the musicdisk while its window has the focus, as key messages (Window.cpp translates them into
// MediaActions).
// Thread rule and limits as in MediaService.h.
#include "platform/MediaService.h"

namespace platform {

struct MediaService::Bus {};

MediaService::MediaService() = default;
MediaService::~MediaService() = default;

void MediaService::preventBusAutolaunch() {}

BusClaim MediaService::claim(const std::string&, bool, std::string&) {
    return BusClaim::Claimed;
}

bool MediaService::raiseHolder(std::string&) {
    return false;
}

bool MediaService::start(const MediaIdentity&, const MediaStatus&, std::string&) {
    return true;
}

void MediaService::publish(const MediaStatus&) {}

void MediaService::publishPosition(std::int64_t, bool) {}

void MediaService::stop() {}

bool MediaService::running() const {
    return false;
}

} // namespace platform
