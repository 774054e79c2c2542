// The skin pictures: six GIF images, each placed at its window position and kept in a list,
// newest first. Together they cover the window except the three strips, and they paint the key
// colour everywhere outside the skin's shape. The skin worn is the built-in one, embedded in the
// program, or a disk's own: the six pictures of its skin folder (disk/SkinCheck.h), checked as
// the disk was read. A picture of a disk's skin that can no longer be read when it is worn is
// said on stderr and the built-in one stands in for it.
//
// A picture reports its size in HIMETRIC units (0.01 mm) as picture objects do; at 96 pixels per
// inch that converts back to its own pixel size, and it is drawn upright and unscaled. A resource
// that is missing or does not decode adds nothing and shows nothing.
// The list is an object of its own (the application object holds the musicdisk's); its records
// go with it.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/GifPicture.h"
#include "platform/Window.h"
#include "tables/WindowTable.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct SkinPicture {
    platform::Picture* picture;
    int width;
    int height;
    int x;
    int y;
    platform::Window* owner;
    int himetricWidth;
    int himetricHeight;
    SkinPicture* next; // the next older picture
    SkinPicture* prev; // the next newer picture; never followed
};

class SkinPictures {
  public:
    SkinPictures() = default;
    ~SkinPictures();
    SkinPictures(const SkinPictures&) = delete;
    SkinPictures& operator=(const SkinPictures&) = delete;

    // Puts on the skin of the folder (the built-in one when it is empty) in place of the one
    // worn: the six pictures listed, drawn into the window, shown, and the shape cut again.
    void wearSkin(platform::Window* window, const std::filesystem::path& folder);
    // Only decodes and lists the picture; false when the resource is missing or does not decode.
    bool listSkinPicture(platform::Window* window, int resourceId, int x, int y);
    // The same for a GIF's bytes.
    bool listSkinPicture(platform::Window* window, const unsigned char* bytes, std::size_t size, int x,
                         int y);
    // Draws the window's pictures of the list into the surface, the newest first.
    void drawSkinPictures(platform::Window* window, const platform::Surface& surface) const;

    SkinPicture* skinHead = nullptr; // the newest
    int skinCount = 0;

  private:
    void clear();
};

// The GIF of the skin folder's picture for the piece (the built-in one when `folder` is empty,
// or when the folder's cannot be read, which is said on stderr); empty when there is none.
std::string skinPictureBytes(const std::filesystem::path& folder, const tables::SkinPiece& piece);

platform::Picture* loadSkinPicture(platform::Window* window, const unsigned char* bytes, std::size_t size,
                                   int& width, int& height, int& himetricWidth, int& himetricHeight);
// Draws one picture at its place, upright and unscaled, clipped to the surface.
void drawSkinPicture(const SkinPicture& record, const platform::Surface& surface);

// A stretch of one window row, columns [left, right), whose pixels are not the key colour.
struct OpaqueRun {
    int y, left, right;
};
// What of the window will show, before anything is drawn: the three strips and every pixel the
// skin's pictures (tables::skinPieces; those of the skin folder, when one is named) paint in
// another colour than the key.
std::vector<OpaqueRun> opaqueWindow(const std::filesystem::path& skinFolder = {});

} // namespace app
