#include "app/AppWindow.h"

#include "app/FrameTimer.h"
#include "app/WindowProc.h"
#include "audio/TrackPlayer.h"
#include "platform/GlCanvas.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

AppWindow appWindow;
FrameTimer frameTimer;

namespace {

platform::Window mainWindow;
platform::GlCanvas canvas;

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

bool AppWindow::createMainWindow() {
    windowStyle = styleBorderlessPopup;
    std::string reason;
    if (!videoStarted || !mainWindow.create(title, 0, 0, width, height, reason)) {
        if (videoStarted) std::fprintf(stderr, "%s: %s\n", title, reason.c_str());
        return false;
    }
    hwnd = &mainWindow;
    hwnd->show();

    int displayWidth = 0, displayHeight = 0;
    if (!platform::Window::displaySize(displayWidth, displayHeight)) {
        platform::messageBox("Error", "Could Not Enum Display Settings");
        displayWidth = displayHeight = 0;
    }
    hwnd->focus();
    // The halving is unsigned, as the display fields are; the subtraction gives a signed place.
    int x = static_cast<int>(static_cast<std::uint32_t>(displayWidth) / 2) - 200;
    int y = static_cast<int>(static_cast<std::uint32_t>(displayHeight) / 2) - 200;
    hwnd->setBounds(x, y, 400, 400);
    return true;
}

void AppWindow::createCanvas() {
    canvasWidth = width;
    canvasHeight = height;
    bitmapInfo = BitmapInfo{};
    bitmapInfo.size = 40;
    bitmapInfo.width = canvasWidth;
    bitmapInfo.height = canvasHeight; // positive: bottom-up rows, 1404 bytes each
    bitmapInfo.planes = 1;
    bitmapInfo.bitCount = 24;
    canvasDC = &canvas;
    canvasBitmap = canvasDC->createBitmap(canvasWidth, canvasHeight);
}

bool AppWindow::setupPixelFormat() {
    pixelFormat = PixelFormat{};
    pixelFormat.colourBits = 24;
    pixelFormat.depthBits = 32;
    pixelFormat.drawToBitmap = true;
    pixelFormat.supportOpenGl = true;
    pixelFormat.doubleBuffer = true;
    renderDC = canvasDC;
    pixelFormatIndex = renderDC->choosePixelFormat(
        {static_cast<int>(pixelFormat.colourBits), static_cast<int>(pixelFormat.depthBits)});
    if (pixelFormatIndex == 0) {
        platform::messageBox("Error", "ChoosePixelFormat failed");
        return false;
    }
    if (!renderDC->setPixelFormat(pixelFormatIndex)) {
        platform::messageBox("Error", "SetPixelFormat failed");
        return false;
    }
    return true;
}

int AppWindow::run() {
    registerWindowClass();
    if (!createMainWindow()) return -1;
    createCanvas();
    setupPixelFormat();
    trackPlayer.setWindow(hwnd);
    trackPlayer.openTrack("tracks/hollowmere.ogg");

    frameTimer.interval = 300;
    frameTimer.start();
    messageLoop();
    shutdown();
}

void AppWindow::messageLoop() {
    platform::Message message;
    for (;;) {
        if (hwnd->waitMessage(message, frameTimer.millisecondsToNextTick())) {
            if (message.type == platform::MessageType::Quit) return;
            windowClass.windowProc(hwnd, message);
        }
        frameTimer.poll();
    }
}

void AppWindow::shutdown() {
    // The sound stops cleanly before the window system goes: no refill thread is left writing
    // into a device that SDL is tearing down.
    trackPlayer.stopTrack();
    hwnd->destroy();
    platform::Window::stopVideo();
    std::fflush(nullptr);
    // Like the end of a Windows process: no global destructor runs.
    std::_Exit(1);
}
