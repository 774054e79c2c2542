/*
 * Shrinks a skin to square icons and stores them as RGBA PNG files through libpng. For each size
 * in IconTable, writeIcons() creates the folder, gets colours and coverage from miniature(), and
 * passes both to writePng(). The first failure ends the run, and icons written before it stay on
 * disk.
 */
#include "tools/skingen/Icons.h"

#include "tools/skingen/Skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <png.h>

namespace skingen {
namespace {

// The comparison is exact, so a pixel that differs from the key even slightly counts as skin.
bool isKey(const Rgb& c) {
    return c.r == keyColour.r && c.g == keyColour.g && c.b == keyColour.b;
}

// Clamps before rounding, so values outside 0..255 cannot wrap round in the byte; 122.4 becomes
// 122.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value))));
}

bool writePng(const std::string& path, const Image& image, const std::vector<float>& alpha) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // On an error libpng jumps back to this setjmp with a nonzero value, which makes `ok` false
    // and leads straight to the cleanup below.
    bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        const int w = image.width(), h = image.height();
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>(w) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgb& c = image.at(x, y);
                png_byte* p = &row[static_cast<std::size_t>(x) * 4];
                p[0] = channel(c.r), p[1] = channel(c.g), p[2] = channel(c.b);
                p[3] = channel(alpha[static_cast<std::size_t>(y) * w + x] * 255);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // fclose() is evaluated first, so the file is closed on failure too, and an error in writing
    // out buffered data counts as one.
    return std::fclose(file) == 0 && ok;
}

} // namespace

Image miniature(const Image& skin, int size, std::vector<float>* alpha) {
    Image icon(size, size, keyColour);
    if (alpha != nullptr) alpha->assign(static_cast<std::size_t>(size) * size, 0.0f);
    // May be fractional: 400 pixels to 48 gives 8.33, so the first three columns cover source
    // pixels 0-7, 8-15 and 16-24. Neighbouring areas meet without a gap.
    const float scaleX = static_cast<float>(skin.width()) / size;
    const float scaleY = static_cast<float>(skin.height()) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Every source pixel whose top-left corner lies in this pixel's area, at least one.
            const int x0 = static_cast<int>(x * scaleX), y0 = static_cast<int>(y * scaleY);
            // Below a scale of 1 the two ends can truncate to the same number; the minimum of one
            // pixel keeps the area from being empty.
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * scaleX));
            const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * scaleY));
            Rgb sum{0, 0, 0};
            int count = 0, keys = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Rgb& c = skin.at(sx, sy);
                    if (isKey(c))
                        ++keys;
                    else
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b}, ++count;
                }
            // An area of nothing but key colour keeps the initial values: key colour and alpha 0.
            if (count == 0) continue;
            const Rgb average{sum.r / count, sum.g / count, sum.b / count};
            // With 300 skin pixels in a 25 x 25 area, alpha is 300 / 625 = 0.48. Without an alpha
            // array the same pixel stays key, as 300 is less than 325.
            if (alpha != nullptr) {
                icon.at(x, y) = average;
                (*alpha)[static_cast<std::size_t>(y) * size + x] = static_cast<float>(count) / (count + keys);
            } else if (count > keys) {
                icon.at(x, y) = average; // a pixel mostly of key colour stays key
            }
        }
    return icon;
}

bool writeIcons(const Image& skin, const std::string& folder) {
    namespace fs = std::filesystem;
    for (int size : IconTable::sizes) {
        const std::string edge = std::to_string(size);
        fs::path dir = fs::path(folder) / "hicolor" / (edge + "x" + edge) / "apps";
        // With an error code the call reports failure instead of throwing; it is checked together
        // with the PNG result below. A folder that already exists is no error.
        std::error_code error;
        fs::create_directories(dir, error);
        std::vector<float> alpha;
        Image icon = miniature(skin, size, &alpha);
        fs::path path = dir / (std::string(IconTable::name) + ".png");
        if (error || !writePng(path.string(), icon, alpha)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace skingen
