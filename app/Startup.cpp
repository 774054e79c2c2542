#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "app/FrameTimer.h"
#include "app/HotRects.h"
#include "app/Layered.h"
#include "app/MediaControl.h"
#include "app/PresentFrame.h"
#include "app/SessionState.h"
#include "app/SkinPictures.h"
#include "app/TrackFolder.h"
#include "app/WindowDrag.h"
#include "app/WindowProc.h"
#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "platform/GlCanvas.h"
#include "platform/Report.h"
#include "platform/WaveDevice.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "tables/Tracks.h"
#include "tables/WindowTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace app {

FrameTimer frameTimer;

namespace {

// The colour of a window's client area before anything is painted: white.
constexpr std::uint32_t systemWindowColour = 0xffffff;

} // namespace

int glasswingMain() {
    // Before any other thread starts: they set the process environment.
    platform::GlCanvas::chooseRasteriserThreads();
    platform::prepareSystemAudio();
    appWindow.width = tables::canvasWidth;
    appWindow.height = tables::canvasHeight;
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
    if (!videoStarted) platform::report("APP", "%s", reason.c_str());
}

int AppWindow::run() {
    // First, so that without a session bus nothing later launches one of its own, and a bus
    // that does not answer is known before SDL would wait for it.
    platform::MediaService::preventBusAutolaunch();
    if (!claimMediaControl(launchOptions.newInstance)) return statusHandedOver;
    registerWindowClass();
    if (!createMainWindow()) return -1;
    restoreSession();
    findTracks();
    startFirstTrack();
    startMediaControl();
    setupHotRects();
    createCanvas();
    setupPixelFormat();
    presentation::setupScene(render::RenderTarget{&renderDC, &glContext, &width, &height}, hwnd);
    makeLayered(hwnd, tables::windowAlpha);
    for (const tables::SkinPiece& piece : tables::skinPieces)
        addSkinPicture(hwnd, piece.resourceId, piece.x, piece.y);

    presentation::presentStep = presentFrame;
    frameTimer.interval = 300;
    frameTimer.start();
    frameTimer.callback = presentation::frameTick;
    // The first frame goes up as soon as the scene is ready rather than one interval later; the
    // timer paces every frame after it.
    presentation::frameTick(frameTimer.total);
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
    if (loadSessionState(path, tables::trackCount, state) != SessionLoad::Loaded) return;
    presentation::listPosition = static_cast<float>(state.row);
    int w = 0, h = 0;
    hwnd->size(w, h);
    if (state.hasPosition && windowOnAScreen(state.x, state.y, w, h, platform::Window::screenBounds()))
        hwnd->move(state.x, state.y);
}

void AppWindow::saveSession() {
    SessionState state;
    state.row = presentation::currentRow();
    state.hasPosition = true;
    hwnd->position(state.x, state.y);
    saveSessionState(currentSessionStatePath(), state);
}

void AppWindow::findTracks() {
    std::vector<std::string> names;
    for (const tables::TrackRow& row : tables::trackRows) names.push_back(presentation::trackFileName(row));
    presentation::trackFolder = findTrackFolder(names);
}

// The selected track starts at once, on the track switcher's thread, while the canvas and the
// scene are set up here (loading the GL driver alone takes about 100 ms); the scene's own first
// switch, the same track, then takes this one over (audio/TrackSwitcher.h).
void AppWindow::startFirstTrack() {
    std::vector<std::string> library;
    for (const tables::TrackRow& row : tables::trackRows) library.push_back(presentation::trackPath(row));
    const auto first = static_cast<std::size_t>(presentation::listPosition);
    audio::trackPlayer.setWindow(hwnd);
    audio::trackSwitcher.startEarly(library[first], tables::trackRows[first].title, library);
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
    presentation::renderer->release();
    // The sound stops cleanly before the window system goes: no refill thread is left writing
    // into a device that SDL is tearing down.
    audio::trackSwitcher.finish();
    audio::trackPlayer.stopTrack();
    platform::finishSystemWaveDevice();
    hwnd->destroy();
    platform::Window::stopVideo();
    std::fflush(nullptr);
    // Like the end of a Windows process: no global destructor runs.
    std::_Exit(1);
}

} // namespace app
