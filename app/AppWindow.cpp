/*
 * Opens the window, centres it and gives it an icon, prepares the canvas to draw on and runs
 * single frames. createMainWindow sets hwnd only once the window exists, so the pointer is null
 * until then. createCanvas has to come before setupPixelFormat, which takes its drawing target
 * from the canvasDC that createCanvas sets. frame advances the show before it presents the strips.
 */
#include "app/AppWindow.h"

#include "app/WindowScale.h"
#include "audio/TrackSwitcher.h"
#include "platform/GifPicture.h"
#include "platform/GlCanvas.h"
#include "platform/Report.h"
#include "platform/Resources.h"
#include "presentation/FrameTick.h"
#include "tables/WindowTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

// Members are built in the order the header declares them: player and switcher stand before sound,
// and sound before show, so each is complete when the next one receives it. Moving those
// declarations would break this.
AppWindow::AppWindow() : sound(switcher, player), show(sound) {}

bool AppWindow::createMainWindow() {
    std::string reason, warning;
    if (videoStarted) {
        int dpi = platform::Window::screenDpi();
        mainWindow.setScale(chooseScale(options.scale, std::getenv("GLASSWING_SCALE"), dpi, warning));
        if (!warning.empty()) platform::report("APP", "%s", warning.c_str());
    }
    // With no video the short circuit skips create, and the failure is returned without a report,
    // since reason is then empty.
    if (!videoStarted || !mainWindow.create(title.c_str(), 0, 0, width, height, reason)) {
        if (videoStarted) platform::report("APP", "%s", reason.c_str());
        return false;
    }
    hwnd = &mainWindow;
    hwnd->show();
    showIcon();

    int displayWidth = 0, displayHeight = 0;
    if (!platform::Window::displaySize(displayWidth, displayHeight)) {
        platform::reportInBox("Error", "APP", "Could Not Enum Display Settings");
        displayWidth = displayHeight = 0;
    }
    hwnd->focus();
    // The halving is unsigned, as the display fields are; the subtraction gives a signed place.
    // The window's half size in window pixels, magnified on the screen.
    const int halfWidth = tables::windowWidth / 2 * hwnd->scale(),
              halfHeight = tables::windowHeight / 2 * hwnd->scale();
    // For a window 400 wide at scale 2 on a display 1920 wide, this is 960 - 200 * 2 = 560. A
    // window larger than the display gets a negative place.
    int x = static_cast<int>(static_cast<std::uint32_t>(displayWidth) / 2) - halfWidth;
    int y = static_cast<int>(static_cast<std::uint32_t>(displayHeight) / 2) - halfHeight;
    hwnd->setBounds(x, y, tables::windowWidth, tables::windowHeight);
    return true;
}

void AppWindow::showIcon() {
    const platform::EmbeddedResource* resource = platform::findResource(tables::iconResourceId);
    if (resource != nullptr && platform::decodeGif(resource->bytes, resource->size, icon))
        hwnd->setIcon(icon.argb.data(), icon.width, icon.height);
}

// The canvas bitmap: bottom-up rows of blue-green-red pixels, 1404 bytes each.
void AppWindow::createCanvas() {
    canvasDC = &canvas;
    canvasDC->createBitmap(width, height);
}

bool AppWindow::setupPixelFormat() {
    renderDC = canvasDC;
    pixelFormatIndex = renderDC->choosePixelFormat(pixelFormat);
    // Index 0 means that no format was found, so it must not reach setPixelFormat.
    if (pixelFormatIndex == 0) {
        platform::reportInBox("Error", "APP", "ChoosePixelFormat failed");
        return false;
    }
    if (!renderDC->setPixelFormat(pixelFormatIndex)) {
        platform::reportInBox("Error", "APP", "SetPixelFormat failed");
        return false;
    }
    return true;
}

void AppWindow::frame() {
    presentation::frameTick(show);
    presentFrame(hwnd, canvasDC, skin, presented);
}

} // namespace app
