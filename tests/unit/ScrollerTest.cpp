/*
 * Drives the scroller one tick at a time and checks the text it builds and the index and pixel it
 * moves. Setting a text appends its own first 20 characters, and the index returns to 0 once it
 * reaches that copy, so the 18-character window shows no seam.
 */
#include "presentation/Scroller.h"

#include <gtest/gtest.h>

using namespace presentation;

namespace {

class ScrollerTest : public ::testing::Test {
  protected:
    void SetUp() override { scroller.setText(credits); }
    // Cuts by bytes, so it matches what is shown only while every character is a single byte.
    std::string window() const {
        return scroller.scrollText.substr(static_cast<std::size_t>(scroller.scrollIndex), 18);
    }

    const std::string credits = "Greetings to every group that ever made a musicdisk, and to you.";
    Scroller scroller;
    // These references alias the scroller's own members, so a test that assigns scrollIndex or
    // scrollPixel puts the scroller itself in that state.
    const std::string& scrollText = scroller.scrollText;
    int& scrollIndex = scroller.scrollIndex;
    int& scrollPixel = scroller.scrollPixel;
};

TEST_F(ScrollerTest, TextRepeatsItsOpeningAndHoldsNoPercentSign) {
    ASSERT_GT(scrollText.size(), 20u);
    EXPECT_EQ(scrollText.substr(scrollText.size() - 20), scrollText.substr(0, 20));
    EXPECT_EQ(scrollText, credits + credits.substr(0, 20));
}

TEST_F(ScrollerTest, AShortTextIsPaddedToTheWrapAndStillRepeats) {
    scroller.setText("HI");
    EXPECT_EQ(scrollText, "HI" + std::string(18, ' ') + "HI" + std::string(18, ' '));
}

TEST_F(ScrollerTest, SlidesAPixelATickAndStepsACharacterEveryNinth) {
    for (int tick = 1; tick <= 8; ++tick) {
        scroller.advanceScroller();
        EXPECT_EQ(scrollPixel, tick);
        EXPECT_EQ(scrollIndex, 0);
    }
    scroller.advanceScroller();
    EXPECT_EQ(scrollIndex, 1);
    EXPECT_EQ(scrollPixel, 0);
    for (int tick = 0; tick < 9 * 5; ++tick) scroller.advanceScroller();
    EXPECT_EQ(scrollIndex, 6);
}

TEST_F(ScrollerTest, WrapShowsTheSameCharactersOnePixelFurtherLeft) {
    // The last 20 characters equal the first 20, so this index shows the same window as index 0.
    scrollIndex = static_cast<int>(scrollText.size()) - 20;
    scrollPixel = 3;
    std::string before = window();
    scroller.advanceScroller();
    EXPECT_EQ(scrollIndex, 0);
    EXPECT_EQ(scrollPixel, 4);
    EXPECT_EQ(window(), before);
}

// The window and the wrap count characters: a text of two-byte letters repeats its first 20
// letters, and the window holds 18 of them.
TEST(ScrollerCharactersTest, TheWindowAndTheWrapCountCharactersNotBytes) {
    Scroller scroller;
    std::string letters;
    for (int i = 0; i < 30; ++i) letters += i % 2 == 0 ? "\xC3\x84" : "\xC5\x81"; // Ä, Ł
    scroller.setText(letters);
    EXPECT_EQ(scroller.characterCount(), 50);
    EXPECT_EQ(scroller.scrollText, letters + letters.substr(0, 40));
    // The wrap point in characters; counted in bytes it would be 100 - 20 = 80, and the index
    // would stay at 30.
    scroller.scrollIndex = 50 - 20;
    scroller.advanceScroller();
    EXPECT_EQ(scroller.scrollIndex, 0);
}

} // namespace
