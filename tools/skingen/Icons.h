// The desktop's icons: the same miniature of the skinned window as the window icon, drawn at the
// sizes of the hicolor icon theme and written as PNG files with an alpha channel.
#pragma once

#include "tools/skingen/Image.h"

#include <string>

namespace skingen {

// The sizes the menus and the panels of common desktops ask for, and the name the icon goes by
// (the application's id, so the desktop entry and the metadata find it).
struct IconTable {
    static constexpr int sizes[] = {16, 32, 48, 64, 128, 256};
    static constexpr const char* name = GLASSWING_APP_ID;
};

// The skin shrunk to size x size by averaging. `alpha` receives the share of each pixel's area
// that is not key colour (0..1); the colour is the average of those non-key pixels.
Image miniature(const Image& skin, int size, std::vector<float>* alpha = nullptr);

// Writes FOLDER/hicolor/NxN/apps/NAME.png for every size; false with a line on stderr on failure.
bool writeIcons(const Image& skin, const std::string& folder);

} // namespace skingen
