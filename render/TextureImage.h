// A texture image: a pixel buffer painted by program on the CPU, then handed to the renderer's
// uploadTexture, which makes it an OpenGL texture and records the name here.
//
// Pixels hold their channels red, green, blue, alpha, as many as `bytesPerPixel` allows; row 0
// comes first and becomes the texture's row at t = 0. Coordinates wrap: a row or column is taken
// by its absolute value modulo the size, so -1 means 1, not the last one. Channel values are
// floats scaled by 255 and truncated; red, green and blue above 1 are clamped to 1, nothing is
// clamped from below (a negative value keeps the low eight bits of its product).
// Thread rule: user-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

class TextureImage {
  public:
    TextureImage(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);

    void create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    void destroy();
    void setPixel(std::int32_t row, std::int32_t column, float r, float g, float b, float a);
    void fillRect(float r, float g, float b, float a, std::int32_t column0, std::int32_t row0,
                  std::int32_t column1, std::int32_t row1);
    void drawRings(float r, float g, float b, float a, std::int32_t centreRow, std::int32_t centreColumn,
                   std::int32_t count, float startIntensity);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t bytesPerPixel = 0;
    std::vector<std::uint8_t> pixels;
    std::uint32_t textureName = 0;
};

} // namespace render
