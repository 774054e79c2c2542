// The GIF decoder on small pictures written here with giflib's own encoder: the frame's pixels
// land where the frame lies, interlaced frames come out in display order, and a picture whose
// stated size is beyond the bound is refused before anything of that size is asked for.
#include "platform/GifPicture.h"

#include <cstdint>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

int appendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    return count;
}

struct Frame {
    int left, top, width, height;
    bool interlaced;
};

// A GIF of a `width` x `height` screen holding one frame of four colours whose pixel (x, y) is
// colour (x + 2 y) % 4, rows written in the order the frame's interlacing stores them.
std::string writeGif(int width, int height, const Frame& f) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(f.width));
    auto put = [&](int y) {
        for (int x = 0; x < f.width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x + 2 * y) % 4);
        EGifPutLine(gif, row.data(), f.width);
    };
    if (f.interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < f.height; y += step) put(y);
    } else {
        for (int y = 0; y < f.height; ++y) put(y);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

bool decode(const std::string& bytes, platform::Picture& picture) {
    return platform::decodeGif(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture);
}

TEST(GifPictureTest, TheFramesPixelsLandWhereTheFrameLies) {
    const std::uint32_t colours[4] = {0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff};
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "in order");
        const Frame f{3, 2, 10, 13, interlaced};
        platform::Picture picture;
        ASSERT_TRUE(decode(writeGif(16, 20, f), picture));
        ASSERT_EQ(picture.width, 16);
        ASSERT_EQ(picture.height, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height;
                const std::uint32_t expected = inside ? colours[(x - f.left + 2 * (y - f.top)) % 4] : 0;
                ASSERT_EQ(picture.argb[static_cast<std::size_t>(y * 16 + x)], expected) << x << ", " << y;
            }
    }
}

TEST(GifPictureTest, SizesBeyondTheBoundOrAFrameOutsideTheScreenAreRefused) {
    const int bound = platform::maxPictureSide;
    struct Case {
        int width, height;
        Frame frame;
        bool decodes;
    };
    const Case cases[] = {
        {bound, 1, {0, 0, 1, 1, false}, true},
        {bound + 1, 1, {0, 0, 1, 1, false}, false},
        {1, bound + 1, {0, 0, 1, 1, false}, false},
        {65535, 65535, {0, 0, 1, 1, false}, false}, // 17 GB if believed
        {4, 4, {2, 2, 3, 3, false}, false},         // the frame reaches past the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        platform::Picture picture;
        EXPECT_EQ(decode(writeGif(c.width, c.height, c.frame), picture), c.decodes);
        if (!c.decodes) {
            EXPECT_TRUE(picture.argb.empty());
        }
    }
}

TEST(GifPictureTest, TruncatedPicturesGiveNothing) {
    const std::string whole = writeGif(8, 8, {0, 0, 8, 8, false});
    for (std::size_t length = 0; length < whole.size() - 1; ++length) {
        platform::Picture picture;
        EXPECT_FALSE(decode(whole.substr(0, length), picture)) << "cut at " << length;
    }
}

} // namespace
