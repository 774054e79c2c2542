#include "app/AppWindow.h"

#include "app/WindowScale.h"
#include "platform/GifPicture.h"
#include "platform/GlCanvas.h"
#include "platform/Report.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

AppWindow appWindow;

namespace {

platform::Window mainWindow;
platform::GlCanvas canvas;

} // namespace

bool AppWindow::createMainWindow() {
    windowStyle = styleBorderlessPopup;
    std::string reason, warning;
    if (videoStarted) {
        int dpi = platform::Window::screenDpi();
        mainWindow.setScale(chooseScale(requestedScale, std::getenv("GLASSWING_SCALE"), dpi, warning));
        if (!warning.empty()) platform::report("APP", "%s", warning.c_str());
    }
    if (!videoStarted || !mainWindow.create(title, 0, 0, width, height, reason)) {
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
    int x = static_cast<int>(static_cast<std::uint32_t>(displayWidth) / 2) - halfWidth;
    int y = static_cast<int>(static_cast<std::uint32_t>(displayHeight) / 2) - halfHeight;
    hwnd->setBounds(x, y, tables::windowWidth, tables::windowHeight);
    return true;
}

void AppWindow::showIcon() {
    static platform::Picture icon;
    const platform::EmbeddedResource* resource = platform::findResource(tables::iconResourceId);
    if (resource != nullptr && platform::decodeGif(resource->bytes, resource->size, icon))
        hwnd->setIcon(icon.argb.data(), icon.width, icon.height);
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
        platform::reportInBox("Error", "APP", "ChoosePixelFormat failed");
        return false;
    }
    if (!renderDC->setPixelFormat(pixelFormatIndex)) {
        platform::reportInBox("Error", "APP", "SetPixelFormat failed");
        return false;
    }
    return true;
}

} // namespace app
