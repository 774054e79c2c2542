/*
 * Checks how a window scale is read from text and how the final scale is chosen from the command
 * line, an environment value and the screen's resolution. Both tests run tables of cases whose
 * bounds come from scaleLimits, so they follow those limits when the numbers change. The screen
 * resolution is passed in as a number, which lets the cases sit right on and just below the
 * threshold.
 */
#include "app/WindowScale.h"

#include <gtest/gtest.h>
#include <string>

using namespace app;

namespace {

TEST(WindowScale, ParsesOnlyWholeNumbersWithinTheLimits) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::string largest = std::to_string(scaleLimits.largest);
    // Both ends of the range are valid and their outer neighbours are not. The last text is too
    // large even for 64 bits, so it must be refused rather than wrapped into range.
    const Case cases[] = {{std::to_string(scaleLimits.smallest), true},
                          {largest, true},
                          {std::to_string(scaleLimits.smallest - 1), false},
                          {std::to_string(scaleLimits.largest + 1), false},
                          {"", false},
                          {largest + "x", false},
                          {"1.5", false},
                          {"-1", false},
                          {"99999999999999999999", false}};
    for (const Case& c : cases) {
        int scale = -7;
        EXPECT_EQ(parseScale(c.text.c_str(), scale), c.valid) << "'" << c.text << "'";
        if (c.valid)
            EXPECT_EQ(std::to_string(scale), c.text);
        else
            EXPECT_EQ(scale, -7) << "a refused value must leave the scale alone";
    }
    int scale = 0;
    EXPECT_FALSE(parseScale(nullptr, scale));
}

TEST(WindowScale, CommandLineThenEnvironmentThenScreen) {
    struct Case {
        int requested;
        const char* environment;
        int dpi;
        int expected;
        bool warns;
    };
    const int high = scaleLimits.highDpi, doubled = scaleLimits.highDpiScale, one = scaleLimits.smallest;
    const int autoScale = scaleLimits.automatic, top = scaleLimits.largest;
    // The cases keep only a pointer into this string, so it has to live as long as they do.
    const std::string topText = std::to_string(top);
    const Case cases[] = {
        {top, "1", high, top, false},                // the command line wins
        {autoScale, topText.c_str(), 0, top, false}, // then the environment
        {autoScale, "", high, doubled, false},       // an empty variable counts as unset
        {autoScale, "nine", high, doubled, true},    // a bad one is ignored, with a warning
        {autoScale, "0", high - 1, one, true},
        {autoScale, nullptr, high, doubled, false}, // then the screen: high resolution
        {autoScale, nullptr, high - 1, one, false},
        {autoScale, nullptr, 0, one, false}, // unknown resolution
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a warning from one cannot count for the next.
        std::string warning;
        // highDpi itself already counts as high resolution, while one less gives the smallest
        // scale.
        EXPECT_EQ(chooseScale(c.requested, c.environment, c.dpi, warning), c.expected)
            << c.requested << " " << (c.environment ? c.environment : "(unset)") << " " << c.dpi;
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
    }
}

} // namespace
