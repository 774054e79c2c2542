/*
 * Turns an RGB image into a 256-colour palette plus one index byte per pixel, and writes such
 * bytes as a GIF through giflib. Entry 0 is reserved for the key colour, so choosing the palette
 * and indexing the pixels must be given the same key. The other entries come from a median cut,
 * and each remaining pixel takes the nearest of them. Grey pictures skip both steps, because their
 * bytes already serve as indices into a grey ramp.
 */
#include "tools/skingen/Gif.h"

#include <algorithm>
#include <cmath>
#include <gif_lib.h>

namespace skingen {
namespace {

struct Box {
    std::vector<Rgb> colours;
};

float channel(const Rgb& c, int k) {
    return k == 0 ? c.r : (k == 1 ? c.g : c.b);
}

// Exact float equality: a pixel blended even slightly away from the key counts as picture.
bool sameColour(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Rgb rounded(Rgb c) {
    return {std::round(c.r), std::round(c.g), std::round(c.b)};
}

// Splits the box with the widest channel range at its median, until there are `count` boxes.
std::vector<Rgb> medianCut(std::vector<Rgb> colours, std::size_t count) {
    std::vector<Box> boxes{{std::move(colours)}};
    while (boxes.size() < count) {
        std::size_t widest = 0;
        int axis = 0;
        float widestRange = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            for (int k = 0; k < 3; ++k) {
                auto [lo, hi] = std::minmax_element(
                    boxes[i].colours.begin(), boxes[i].colours.end(),
                    [k](const Rgb& a, const Rgb& b) { return channel(a, k) < channel(b, k); });
                float range = channel(*hi, k) - channel(*lo, k);
                // On a tie the earlier box wins, and red goes before green before blue.
                if (range > widestRange) widestRange = range, widest = i, axis = k;
            }
        }
        // Stops early once no box holds two different colours. Reds 10, 10, 10, 20 split into {10,
        // 10} and {10, 20}, then {10} and {20}: three boxes, whatever the count.
        if (widestRange <= 0) break;
        auto& c = boxes[widest].colours;
        auto middle = c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2);
        // A full sort isn't needed, only that nothing before the middle exceeds what follows. Five
        // colours split into two and three, so neither half is empty.
        std::nth_element(c.begin(), middle, c.end(),
                         [axis](const Rgb& a, const Rgb& b) { return channel(a, axis) < channel(b, axis); });
        Box upper{std::vector<Rgb>(middle, c.end())};
        c.erase(middle, c.end());
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> out;
    for (const Box& b : boxes) {
        Rgb sum{0, 0, 0};
        for (const Rgb& c : b.colours) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        auto n = static_cast<float>(b.colours.size());
        out.push_back(rounded({sum.r / n, sum.g / n, sum.b / n}));
    }
    return out;
}

} // namespace

Palette choosePalette(const Image& image, Rgb key) {
    // One entry per pixel, duplicates kept, so common colours weigh more in the medians and
    // averages.
    std::vector<Rgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!sameColour(image.at(x, y), key)) colours.push_back(rounded(image.at(x, y)));
    Palette palette;
    palette.colours.fill(Rgb{0, 0, 0});
    palette.colours[0] = key;
    std::vector<Rgb> cut = medianCut(std::move(colours), 255);
    for (std::size_t i = 0; i < cut.size(); ++i) {
        Rgb c = cut[i];
        // Skipping key pixels above isn't enough, since rounding or averaging can land on the key
        // again.
        if (sameColour(c, key)) c.g -= 1; // the key colour is for the key alone
        palette.colours[i + 1] = c;
    }
    return palette;
}

std::vector<std::uint8_t> indexPixels(const Image& image, const Palette& palette, int x0, int y0, int width,
                                      int height, Rgb key) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const Rgb& c = image.at(x, y);
            if (sameColour(c, key)) {
                out.push_back(0);
                continue;
            }
            // Starts at 1 so that a colour merely close to the key never becomes entry 0.
            int best = 1;
            float bestDistance = 1e30f;
            for (int i = 1; i < 256; ++i) {
                const Rgb& p = palette.colours[static_cast<std::size_t>(i)];
                float d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
                if (d < bestDistance) bestDistance = d, best = i;
            }
            out.push_back(static_cast<std::uint8_t>(best));
        }
    return out;
}

bool writeGif(const std::string& path, const std::vector<std::uint8_t>& indices, int width, int height,
              const Palette& palette, bool gif89, int transparentIndex) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) return false;
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb& c = palette.colours[static_cast<std::size_t>(i)];
        // The cast drops fractions, which is why the palette colours are rounded beforehand.
        colours[i] = {static_cast<GifByteType>(c.r), static_cast<GifByteType>(c.g),
                      static_cast<GifByteType>(c.b)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Must precede the screen descriptor, which writes the version into the header.
    EGifSetGifVersion(gif, gif89);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    if (ok && transparentIndex >= 0) {
        GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparentIndex)}; // transparent flag
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    // The null map makes the image use the global colour table.
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + static_cast<std::size_t>(y) * width),
                         width) == GIF_OK;
    GifFreeMapObject(map);
    // Closing comes first in the condition so that it also happens after a failed write.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool writeGreyGif(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height) {
    Palette greys;
    for (std::size_t i = 0; i < greys.colours.size(); ++i) {
        const auto level = static_cast<float>(i);
        greys.colours[i] = {level, level, level};
    }
    return writeGif(path, grey, width, height, greys, true);
}

} // namespace skingen
