#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "app/FrameTimer.h"
#include "app/HotRects.h"
#include "app/Layered.h"
#include "app/MediaControl.h"
#include "app/SessionState.h"
#include "app/SkinPictures.h"
#include "app/TrackFolder.h"
#include "app/WindowDrag.h"
#include "app/WindowProc.h"
#include "audio/TrackPlayer.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

FrameTimer frameTimer;

namespace {

// The colour of a window's client area before anything is painted: white.
constexpr std::uint32_t systemWindowColour = 0xffffff;

} // namespace

int glasswingMain() {
    appWindow.width = 468;
    appWindow.height = 152;
    std::snprintf(appWindow.title, sizeof appWindow.title, "%s", "Glasswing Musicdisk");
    return appWindow.run();
}

void AppWindow::registerWindowClass() {
    windowClass = WindowClass{};
    windowClass.style = 0;
    windowClass.windowProc = windowProc;
    windowClass.iconName = "icon.ico";
    windowClass.backgroundRgb = systemWindowColour;
    windowClass.className = title;
    std::string reason;
    videoStarted = platform::Window::startVideo(reason);
    if (!videoStarted) std::fprintf(stderr, "%s: %s\n", title, reason.c_str());
}

int AppWindow::run() {
    // First, so that without a session bus nothing later launches one of its own.
    platform::MediaService::preventBusAutolaunch();
    registerWindowClass();
    if (!createMainWindow()) return -1;
    restoreSession();
    startMediaControl();
    setupHotRects();
    createCanvas();
    setupPixelFormat();
    findTracks();
    setupScene(RenderTarget{&renderDC, &glContext, &width, &height}, hwnd);
    makeLayered(hwnd, 220);
    addSkinPicture(hwnd, 123, 0, 0);
    addSkinPicture(hwnd, 118, 126, 0);
    addSkinPicture(hwnd, 121, 126, 353);
    addSkinPicture(hwnd, 119, 282, 0);
    addSkinPicture(hwnd, 116, 126, 244);
    addSkinPicture(hwnd, 117, 126, 298);

    frameTimer.interval = 300;
    frameTimer.start();
    frameTimer.callback = frameTick;
    messageLoop();
    shutdown();
}

void AppWindow::restoreSession() {
    const std::string path = currentSessionStatePath();
    if (launchOptions.reset) {
        forgetSessionState(path);
        return;
    }
    SessionState state;
    if (loadSessionState(path, static_cast<int>(std::size(playlistRows)), state) != SessionLoad::Loaded)
        return;
    listPosition = static_cast<float>(state.row);
    int x = 0, y = 0, w = 0, h = 0;
    hwnd->position(x, y);
    hwnd->size(w, h);
    if (state.hasPosition && windowOnAScreen(state.x, state.y, w, h, platform::Window::screenBounds()))
        hwnd->move(state.x, state.y);
}

void AppWindow::saveSession() {
    SessionState state;
    state.row = currentRow();
    state.hasPosition = true;
    hwnd->position(state.x, state.y);
    saveSessionState(currentSessionStatePath(), state);
}

void AppWindow::findTracks() {
    std::vector<std::string> names;
    for (const PlaylistRow& row : playlistRows) names.push_back(trackFileName(row));
    trackFolder = findTrackFolder(names);
}

void AppWindow::messageLoop() {
    platform::Message message;
    for (;;) {
        // While the window is dragged the pointer is followed every 10 ms (100 moves a second).
        int wait = frameTimer.millisecondsToNextTick();
        if (dragging() && wait > 10) wait = 10;
        if (hwnd->waitMessage(message, wait)) {
            if (message.type == platform::MessageType::Quit) return;
            windowClass.windowProc(hwnd, message);
        }
        followDrag();
        frameTimer.poll();
        publishMediaStatus();
    }
}

void AppWindow::shutdown() {
    saveSession();
    stopMediaControl();
    renderer->release();
    // The sound stops cleanly before the window system goes: no refill thread is left writing
    // into a device that SDL is tearing down.
    trackPlayer.stopTrack();
    hwnd->destroy();
    platform::Window::stopVideo();
    std::fflush(nullptr);
    // Like the end of a Windows process: no global destructor runs.
    std::_Exit(1);
}
