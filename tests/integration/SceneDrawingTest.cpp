/*
 * Sets the scene's selection or scroller, renders, and looks for text where that state should put
 * it. Each change needs a new render() before the pixels are read, as textAt, brightestRed and
 * pixel look at the frame rendered last. Positions are checked by whether near-white pixels show
 * in a box, opacity by the brightest red found there.
 */
#include "tests/integration/SceneFixture.h"

using namespace presentation;

namespace {

class SceneDrawingTest : public SceneTest {
  protected:
    // Whether white-ish text (all channels above 200) shows in the box of a line of text whose
    // pen starts at (x, y), y being its bottom.
    bool textAt(int x, int y, int size, int widthPixels) const {
        // The box takes rows y - size to y, both included: y 50 with size 8 looks at rows 42 to
        // 50. It is cut at the top, bottom and right of the canvas but not at the left, so x must
        // not be negative.
        for (int py = std::max(0, y - size); py < std::min(height, y + 1); ++py)
            for (int px = x; px < std::min(width, x + widthPixels); ++px) {
                std::uint32_t p = pixel(px, py);
                if ((p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) > 200) return true;
            }
        return false;
    }
};

TEST_F(SceneDrawingTest, TitlesAndDescriptionFollowTheListPosition) {
    struct Case {
        float position;
        std::vector<int> smallTitleY; // y of rows 0..5 drawn small at x 340, -1 where the row is large
        int descriptionY;
    };
    // Titles stand 10 pixels apart and move up 10 for each whole position, fractions dropped: row
    // 0 is at 70 - 20 = 50 for position 2, and at 47.5, so 47, for 2.25.
    for (Case c : {Case{2, {50, 60, -1, 80, 90, 100}, 47}, Case{2.25f, {47, 57, 67, 77, 87, 97}, 39},
                   Case{2.75f, {42, 52, 62, 72, 82, 92}, 24}}) {
        SCOPED_TRACE("listPosition " + std::to_string(c.position));
        selection().listPosition = c.position;
        render();
        for (int row = 0; row < 6; ++row) {
            if (c.smallTitleY[row] < 0) continue;
            EXPECT_TRUE(textAt(340, c.smallTitleY[row], 8, 30)) << "row " << row;
        }
        bool selected = c.smallTitleY[2] < 0;
        // Between two rows no large title may show. The box ends at x 329, left of the small
        // titles at 340, so those cannot be taken for it.
        EXPECT_EQ(textAt(300, 72, 12, 30), selected) << "the large title";
        EXPECT_TRUE(textAt(5, c.descriptionY, 8, 60)) << "the description";
        // Nothing above the description's first line.
        EXPECT_FALSE(textAt(5, c.descriptionY - 9, 1, 60));
    }
}

TEST_F(SceneDrawingTest, PauseLabelIsOpaqueOnlyWithTheLastRowSelected) {
    selection().paused = true;
    selection().listPosition = 5;
    render();
    EXPECT_EQ(brightestRed(300, 122, 360, 131), 255);
    selection().listPosition = 3;
    render();
    // White at 0.8 over a background red of 13 gives 204 + 2.6, about 207, which lies between the
    // two bounds.
    int red = brightestRed(300, 122, 360, 131);
    EXPECT_GT(red, 200);
    EXPECT_LT(red, 220); // 0.8 of white over the dark background
}

TEST_F(SceneDrawingTest, DescriptionSlidingFromTheFirstRowTakesTheGearsAlpha) {
    // Both positions are a quarter past a row, so the description stands at the same height and
    // the alpha makes the difference: about 231 against 207, too far apart for the tolerance of 3
    // to confuse them.
    selection().listPosition = 0.25f;
    render();
    int firstRow = brightestRed(5, 31, 60, 40);
    selection().listPosition = 2.25f;
    render();
    int otherRow = brightestRed(5, 31, 60, 40);
    EXPECT_NEAR(firstRow, 0.9 * 255 + 0.1 * 13, 3);
    EXPECT_NEAR(otherRow, 0.8 * 255 + 0.2 * 13, 3);
}

TEST_F(SceneDrawingTest, ScrollerRunsThroughItsStrip) {
    render();
    EXPECT_TRUE(textAt(110, 130, 12, 150));
    // The strip is copied before the scroller advances, because the second render replaces the
    // pixels.
    std::vector<std::uint32_t> before;
    for (int y = 100; y < 144; ++y)
        for (int x = 110; x < 266; ++x) before.push_back(pixel(x, y));
    show().scroller.advanceScroller();
    render();
    std::vector<std::uint32_t> after;
    for (int y = 100; y < 144; ++y)
        for (int x = 110; x < 266; ++x) after.push_back(pixel(x, y));
    EXPECT_NE(before, after);
}

} // namespace
