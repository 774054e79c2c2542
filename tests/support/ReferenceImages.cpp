#include "tests/support/ReferenceImages.h"

#include "app/PresentFrame.h"
#include "app/SkinPictures.h"
#include "presentation/FrameTick.h"
#include "presentation/Show.h"
#include "tables/WindowTable.h"
#include "tests/support/SceneRig.h"

#include <functional>
#include <map>

using namespace app;
using namespace presentation;

namespace testsupport {

namespace {

void ticks(Show& show, int count) {
    for (int i = 0; i < count; ++i) frameTick(show);
}

// Each state starts from the scene as start-up leaves it and is reached as a user would reach it.
const std::map<std::string, std::function<void(Show&)>>& states() {
    static const std::map<std::string, std::function<void(Show&)>> table = {
        {"rest", [](Show&) {}},
        // Down, Down, and a third Down caught a quarter of the way: the list between rows 2 and 3.
        {"slide",
         [](Show& show) {
             selectNext(show);
             ticks(show, 3);
             selectNext(show);
             ticks(show, 3);
             selectNext(show);
         }},
        {"paused",
         [](Show& show) {
             togglePause(show);
             ticks(show, 3);
         }},
        // Eleven frames: the titles' wave, the scroller and the third gear move on.
        {"phase", [](Show& show) { ticks(show, 11); }},
        // The first frame, Down and twelve frames: the list has come to the second row and the
        // first two gears to rest. The browser tests step their page to the same frame.
        {"down",
         [](Show& show) {
             ticks(show, 1);
             selectNext(show);
             ticks(show, 12);
         }},
    };
    return table;
}

// The skin as start-up assembles it, over the white of a new window.
std::vector<std::uint32_t> assembledSkin(platform::Surface& surface) {
    std::vector<std::uint32_t> pixels(tables::windowWidth * tables::windowHeight, 0xffffff);
    surface =
        platform::Surface{pixels.data(), tables::windowWidth, tables::windowHeight, tables::windowWidth};
    platform::Window window;
    SkinPictures skin;
    for (const tables::SkinPiece& piece : tables::skinPieces)
        skin.listSkinPicture(&window, piece.resourceId, piece.x, piece.y);
    skin.drawSkinPictures(&window, surface);
    return pixels;
}

} // namespace

const std::vector<std::string>& referenceNames() {
    static const std::vector<std::string> names = {"rest", "slide", "paused", "phase", "down", "window"};
    return names;
}

Image renderReference(const std::string& name) {
    SceneRig rig;
    Image image;
    if (name == "window") {
        rig.render();
        platform::Surface surface;
        image.rgb = assembledSkin(surface);
        copyStrips(rig.canvas, surface);
        image.width = surface.width, image.height = surface.height;
        return image;
    }
    states().at(name)(rig.show);
    rig.render();
    image.width = rig.width, image.height = rig.height;
    image.rgb = rig.pixels();
    return image;
}

bool shownPixel(const std::string& name, int x, int y) {
    if (name == "window") return true;
    for (const tables::Strip& s : tables::strips)
        if (x >= s.sourceX && x < s.sourceX + s.width && y >= s.sourceY && y < s.sourceY + s.height)
            return true;
    return false;
}

long comparePixels(const std::string& name, const Image& expected, const Image& actual, Image& diff) {
    diff = expected;
    if (expected.width != actual.width || expected.height != actual.height) return -1;
    long differing = 0;
    for (std::size_t i = 0; i < expected.rgb.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(expected.width)),
                  y = static_cast<int>(i / static_cast<std::size_t>(expected.width));
        if (!shownPixel(name, x, y)) {
            diff.rgb[i] = (expected.rgb[i] >> 3) & 0x1f1f1f;
        } else if (expected.rgb[i] != actual.rgb[i]) {
            ++differing;
            diff.rgb[i] = 0xff0000;
        } else {
            diff.rgb[i] = (expected.rgb[i] >> 2) & 0x3f3f3f;
        }
    }
    return differing;
}

} // namespace testsupport
