#include "app/MediaControl.h"

#include "app/AppWindow.h"
#include "app/TrackFolder.h"
#include "audio/TrackPlayer.h"
#include "platform/Report.h"
#include "tables/Tracks.h"

#include <cstdio>
#include <filesystem>

#ifndef GLASSWING_APP_ID
#error "the build gives the application's id"
#endif

namespace app {

namespace {

platform::MediaService mediaService;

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
    if (where.executableDir.empty()) return {};
    std::filesystem::path data = std::filesystem::path(where.executableDir) / where.relativeDataDir;
    return "file://" + (data / MediaControlTable::artInDataDir).lexically_normal().string();
}

} // namespace

platform::MediaStatus currentMediaStatus(const presentation::Show& show) {
    platform::MediaStatus status;
    status.track = presentation::currentRow(show.selection);
    status.title = tables::trackRows[status.track].title;
    status.lengthMicroseconds = presentation::isWholePosition(show.selection.listPosition)
                                    ? audio::trackPlayer.lengthMicroseconds.load()
                                    : 0;
    status.paused = show.selection.paused;
    status.stopped = presentation::noTrackCanPlay(show);
    return status;
}

void startMediaControl(const presentation::Show& show) {
    platform::MediaIdentity identity{MediaControlTable::busName, MediaControlTable::identity,
                                     GLASSWING_APP_ID, artUrl()};
    std::string reason;
    if (!mediaService.start(identity, currentMediaStatus(show), reason))
        platform::report("APP", "%s", reason.c_str());
}

void publishMediaStatus(const presentation::Show& show) {
    // Mid-slide the list has not reached the row yet: wait for it, so no title flickers past.
    if (presentation::isWholePosition(show.selection.listPosition))
        mediaService.publish(currentMediaStatus(show));
}

void mediaAction(presentation::Show& show, int action) {
    using platform::MediaAction;
    switch (static_cast<MediaAction>(action)) {
    case MediaAction::Next:
        presentation::selectNext(show);
        break;
    case MediaAction::Previous:
        presentation::selectPrevious(show);
        break;
    case MediaAction::Play:
        if (show.selection.paused) presentation::togglePause(show);
        break;
    case MediaAction::Pause:
    case MediaAction::Stop:
        if (!show.selection.paused) presentation::togglePause(show);
        break;
    case MediaAction::PlayPause:
        presentation::togglePause(show);
        break;
    case MediaAction::Raise:
        if (appWindow.hwnd != nullptr) appWindow.hwnd->focus();
        break;
    case MediaAction::Quit:
        platform::Window::postQuitMessage();
        break;
    }
}

void stopMediaControl() {
    mediaService.stop();
}

} // namespace app
