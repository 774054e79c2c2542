#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "app/DiskLoudness.h"
#include "app/DiskStart.h"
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
#include "platform/Files.h"
#include "platform/GlCanvas.h"
#include "platform/MainLoop.h"
#include "platform/MessageBox.h"
#include "platform/Report.h"
#include "platform/Signals.h"
#include "platform/WaveDevice.h"
#include "presentation/Playlist.h"
#include "presentation/Show.h"
#include "tables/ShellTable.h"
#include "tables/WindowTable.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace app {

int glasswingMain(AppWindow& appWindow) {
    // Before any other thread starts: they set the process environment and its signal handling.
    platform::catchQuitSignals();
    platform::GlCanvas::chooseRasteriserThreads();
    platform::prepareSystemAudio();
    appWindow.width = tables::canvasWidth;
    appWindow.height = tables::canvasHeight;
    return appWindow.run();
}

void AppWindow::registerWindowClass() {
    std::string reason;
    videoStarted = platform::Window::startVideo(reason);
    if (!videoStarted) platform::report("APP", "%s", reason.c_str());
}

int AppWindow::run() {
    // First, so that without a session bus nothing later launches one of its own, and a bus
    // that does not answer is known before SDL would wait for it.
    platform::MediaService::preventBusAutolaunch();
    if (!media.claim(options.newInstance)) return statusHandedOver;
    if (builtInDisk) disk = findBuiltInDisk();
    levels = std::make_unique<loudness::LoudnessBook>(currentLoudnessCacheFolder(), true);
    levels->setDisk(disk);
    player.gains = levels.get();
    title = disk.title;
    registerWindowClass();
    if (!createMainWindow()) return -1;
    // A display that goes away takes the window with it: the session is saved and the program
    // ends there and then, on the thread that found out, with no destructor run.
    platform::Window::onDisplayLost(
        [](void* context) {
            static_cast<AppWindow*>(context)->saveSession();
            platform::closeMessageBoxes();
        },
        this);
    restoreSession();
    startFirstTrack();
    media.start();
    hotRects = setupHotRects();
    createCanvas();
    setupPixelFormat();
    presentation::setupScene(show, render::RenderTarget{&renderDC, &glContext, &width, &height}, disk);
    makeLayered(hwnd, tables::windowAlpha);
    skin.wearSkin(hwnd, disk.skin);

    frameTimer.interval = 300;
    frameTimer.start();
    frameTimer.callback = [this](std::int32_t) { frame(); };
    // The first frame goes up as soon as the scene is ready rather than one interval later; the
    // timer paces every frame after it.
    frame();
    messageLoop();
    shutdown();
}

void AppWindow::restoreSession() {
    const std::string path = currentSessionStatePath();
    if (path.empty()) {
        platform::report("APP", "the session will not be remembered: the environment names no folder for %s",
                         platform::configFileInWords(SessionStateTable::fileName).c_str());
        return;
    }
    if (options.reset) {
        keepStateFile = !forgetSessionState(path);
        return;
    }
    SessionState state;
    const SessionLoad load = loadSessionState(path, static_cast<int>(disk.tracks.size()), state);
    keepStateFile = load == SessionLoad::Unreadable;
    if (load != SessionLoad::Loaded) return;
    show.selection.listPosition = static_cast<float>(state.row);
    if (state.hasPosition && windowShowsOnAScreen(state.x, state.y, hwnd->scale(), opaqueWindow(disk.skin),
                                                  platform::Window::screenBounds()))
        hwnd->move(state.x, state.y);
}

// A state file that could not be read or removed at start-up is left as it is.
void AppWindow::saveSession() {
    if (keepStateFile) return;
    SessionState state;
    state.row = presentation::currentRow(show.selection);
    state.hasPosition = true;
    hwnd->position(state.x, state.y);
    saveSessionState(currentSessionStatePath(), state);
}

// The selected track starts at once, on the track switcher's thread, while the canvas and the
// scene are set up here (loading the GL driver alone takes about 100 ms); the scene's own first
// switch, the same track, then takes this one over (audio/TrackSwitcher.h).
void AppWindow::startFirstTrack() {
    std::vector<std::string> library;
    for (const disk::Track& track : disk.tracks) library.push_back(track.path.string());
    const auto first = static_cast<std::size_t>(show.selection.listPosition);
    levels->lookUpNow(library[first]); // a track whose figures are known is level from its first sample
    switcher.startEarly(library[first], disk.tracks[first].title, library);
}

void AppWindow::messageLoop() {
    platform::runMainLoop([this] { return loopIteration(); });
}

bool AppWindow::loopIteration() {
    platform::Message message;
    // While the window is dragged the pointer is followed every 10 ms (100 moves a second).
    int wait = frameTimer.millisecondsToNextTick();
    if (drag.dragging() && wait > 10) wait = 10;
    if (platform::quitSignalled()) {
        // What the window system has said already (the window moved, say) counts for the session
        // saved next; the messages themselves are left undone.
        for (int left = tables::messagesTakenAtQuit; left > 0 && hwnd->waitMessage(message, 0); --left) {
        }
        return false;
    }
    if (hwnd->waitMessage(message, wait)) {
        if (message.type == platform::MessageType::Quit) return false;
        if (message.type == platform::MessageType::Drop)
            switchDisk(message.path);
        else
            windowProc({show, hotRects, drag, &media}, hwnd, message);
    }
    drag.followDrag();
    frameTimer.poll();
    media.publish(show);
    player.driver.idle();
    return true;
}

void AppWindow::shutdown() {
    saveSession();
    platform::closeMessageBoxes();
    // What is saved is saved: the rest may not hold the quit, whatever waits in it.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(tables::quitDeadlineMs));
        std::fflush(nullptr);
        std::_Exit(1);
    }).detach();
    media.stop();
    show.scene.release();
    // The sound stops cleanly before the window system goes: no refill thread is left writing
    // into a device that SDL is tearing down.
    switcher.finish();
    player.closeOutput();
    platform::finishSystemWaveDevice();
    hwnd->destroy();
    platform::Window::stopVideo();
    std::fflush(nullptr);
    // Like the end of a Windows process: no global destructor runs.
    std::_Exit(1);
}

} // namespace app
