#include "app/AppWindow.h"
#include "app/FrameTimer.h"
#include "app/HotRects.h"
#include "app/Layered.h"
#include "app/PresentFrame.h"
#include "app/SkinPictures.h"
#include "app/WindowDrag.h"
#include "app/WindowProc.h"
#include "audio/TrackPlayer.h"
#include "platform/Report.h"
#include "presentation/FrameTick.h"
#include "presentation/Scene.h"
#include "tables/Window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

FrameTimer frameTimer;

namespace {

// The colour of a window's client area before anything is painted: white.
constexpr std::uint32_t systemWindowColour = 0xffffff;

} // namespace

int glasswingMain() {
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
    registerWindowClass();
    if (!createMainWindow()) return -1;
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
    messageLoop();
    shutdown();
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
    }
}

void AppWindow::shutdown() {
    presentation::renderer->release();
    // The sound stops cleanly before the window system goes: no refill thread is left writing
    // into a device that SDL is tearing down.
    audio::trackPlayer.stopTrack();
    hwnd->destroy();
    platform::Window::stopVideo();
    std::fflush(nullptr);
    // Like the end of a Windows process: no global destructor runs.
    std::_Exit(1);
}

} // namespace app
