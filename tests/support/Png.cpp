/*
 * Converts between packed pixels and RGB bytes, writing through libpng's row interface and reading
 * through its simplified one. Both functions report failure by returning false.
 */
#include "tests/support/Png.h"

#include <cstdio>
#include <png.h>

namespace testsupport {

bool savePng(const std::string& path, const std::vector<std::uint32_t>& rgb, int width, int height) {
    // Checked before the file is created, so too few pixels leave no file behind; surplus pixels
    // are ignored.
    if (rgb.size() < static_cast<std::size_t>(width) * height) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
    // failure in any libpng call below also ends in this cleanup. The null test comes first
    // because setjmp needs a valid png.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = rgb[static_cast<std::size_t>(y) * width + x];
            // The pixel 0x123456 becomes the bytes 12, 34, 56 in hexadecimal; the top eight bits
            // are dropped.
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a full disk can still show up as a failed
    // close.
    return std::fclose(file) == 0;
}

bool loadPng(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format has to be set between the two read calls: PNG_IMAGE_SIZE depends on it, and it
    // makes libpng convert to three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The outputs are assigned only after a complete read, so a failed load leaves the caller's
    // values alone.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint32_t>(bytes[i * 3]) << 16 |
                 static_cast<std::uint32_t>(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}

} // namespace testsupport
