#include "app/MediaControl.h"

#include "app/TrackFolder.h"
#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "platform/Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#ifndef GLASSWING_APP_ID
#error "the build gives the application's id"
#endif

namespace app {

namespace {

struct MediaControlTable {
    static constexpr const char* busName = "glasswing";
    static constexpr const char* identity = "Glasswing";
    // The largest installed icon stands for every track.
    static constexpr const char* artInDataDir = "icons/hicolor/256x256/apps/" GLASSWING_APP_ID ".png";
};

// The installed icon as seen from the running executable, so a package or a moved tree points
// at its own copy.
std::string artUrl() {
    TrackFolderContext where = currentTrackFolderContext();
    // Without a known executable folder there is no art, and the identity carries an empty URL.
    if (where.executableDir.empty()) return {};
    std::filesystem::path data = std::filesystem::path(where.executableDir) / where.relativeDataDir;
    // lexically_normal folds any `..` out of the path as text, without looking at the disk.
    return "file://" + (data / MediaControlTable::artInDataDir).lexically_normal().string();
}

std::int64_t playedPosition(const audio::TrackPlayer& player, const platform::MediaStatus& status) {
    if (status.playback == platform::Playback::Stopped) return 0;
    return std::min(player.playedMicroseconds.load(), status.lengthMicroseconds);
}

} // namespace

// The list stands on a row whose track has been opened: what the player says is that row's.
bool MediaControl::settled(const presentation::Show& show) const {
    return presentation::isWholePosition(show.selection.listPosition) && !switcher.switchPending();
}

// The row's track from its beginning, unpaused: its switch brings the output back.
void MediaControl::startAgain(presentation::Show& show) {
    stopped = false;
    show.selection.paused = false;
    presentation::openRow(show, static_cast<std::size_t>(show.selection.listPosition));
}

platform::MediaStatus MediaControl::currentStatus(const presentation::Show& show) const {
    platform::MediaStatus status;
    status.track = presentation::currentRow(show.selection);
    status.title = disk.tracks[static_cast<std::size_t>(status.track)].title;
    status.album = disk.title;
    status.artist = disk.author;
    status.lengthMicroseconds = settled(show) ? player.lengthMicroseconds.load() : 0;
    status.playback = stopped || presentation::noTrackCanPlay(show) ? platform::Playback::Stopped
                      : show.selection.paused                       ? platform::Playback::Paused
                                                                    : platform::Playback::Playing;
    return status;
}

bool MediaControl::claim(bool newInstance) {
    std::string reason;
    switch (mediaService.claim(MediaControlTable::busName, newInstance, reason)) {
    case platform::BusClaim::Claimed:
        claimed = true;
        return true;
    case platform::BusClaim::NoBus:
        offReason = reason; // said once the window is up: a start that cannot make one says only that
        return true;
    case platform::BusClaim::HeldByOther:
        break;
    }
    if (mediaService.raiseHolder(reason))
        platform::report("APP", "already running; its window comes to the front (--new-instance starts "
                                "another)");
    else
        platform::report("APP", "already running, but it does not answer (%s); --new-instance starts another",
                         reason.c_str());
    return false;
}

void MediaControl::start() {
    if (!offReason.empty()) platform::report("APP", "%s", offReason.c_str());
    startWhenSettled = claimed;
}

void MediaControl::publish(const presentation::Show& show) {
    // Mid-slide, or before the switch is carried out, the player still speaks of the track left
    // behind: wait for the new one, so that its title comes with its own length.
    if (!settled(show)) return;
    if (startWhenSettled) {
        startWhenSettled = false;
        platform::MediaIdentity identity{MediaControlTable::identity, GLASSWING_APP_ID, artUrl()};
        std::string reason;
        if (!mediaService.start(identity, currentStatus(show), reason))
            platform::report("APP", "%s", reason.c_str());
    }
    if (stopped && !show.selection.paused) stopped = false; // resumed in the window
    const platform::MediaStatus status = currentStatus(show);
    mediaService.publish(status);
    const std::int64_t position = playedPosition(player, status);
    mediaService.publishPosition(position, position < toldPosition || stopped != toldStopped);
    toldPosition = position;
    toldStopped = stopped;
}

void MediaControl::act(presentation::Show& show, int action) {
    using platform::MediaAction;
    switch (static_cast<MediaAction>(action)) {
    case MediaAction::Next:
        stopped = false;
        presentation::selectNext(show);
        break;
    case MediaAction::Previous:
        stopped = false;
        presentation::selectPrevious(show);
        break;
    case MediaAction::Play:
        if (stopped)
            startAgain(show);
        else if (show.selection.paused)
            presentation::togglePause(show);
        break;
    case MediaAction::Pause:
        if (!show.selection.paused) presentation::togglePause(show);
        break;
    case MediaAction::Stop:
        if (!show.selection.paused) presentation::togglePause(show);
        stopped = true;
        break;
    case MediaAction::PlayPause:
        if (stopped)
            startAgain(show);
        else
            presentation::togglePause(show);
        break;
    case MediaAction::Raise:
        if (window != nullptr) window->focus();
        break;
    case MediaAction::Quit:
        platform::Window::postQuitMessage();
        break;
    }
}

void MediaControl::stop() {
    mediaService.stop();
}

} // namespace app
