// The scene and the assembled window against their reference images (tests/reference/), pixel
// for pixel where the window shows them (the canvas's three strips, the whole window). A
// reference is made by make_references from the production code and looked at once; a
// difference here is a change of what users see.
#include "tests/support/Png.h"
#include "tests/support/ReferenceImages.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ReferenceImageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceImageTest, MatchesItsReference) {
    const std::string name = GetParam();
    const std::string referencePath = std::string(GLASSWING_SOURCE_DIR) + "/tests/reference/" + name + ".png";
    testsupport::Image expected;
    ASSERT_TRUE(testsupport::loadPng(referencePath, expected.rgb, expected.width, expected.height))
        << "cannot read " << referencePath;
    testsupport::Image actual = testsupport::renderReference(name);
    testsupport::Image diff;
    long differing = testsupport::comparePixels(name, expected, actual, diff);
    if (differing == 0) return;
    const std::string folder = std::string(GLASSWING_BUILD_DIR) + "/reference-diff";
    std::filesystem::create_directories(folder);
    testsupport::savePng(folder + "/" + name + ".png", actual.rgb, actual.width, actual.height);
    testsupport::savePng(folder + "/" + name + ".diff.png", diff.rgb, diff.width, diff.height);
    ADD_FAILURE() << "'" << name << "' differs from " << referencePath << " in " << differing
                  << " pixels (-1: in size).\nWhat was drawn: " << folder << "/" << name << ".png; the "
                  << "differing pixels in red: " << folder << "/" << name << ".diff.png.\nIf the change is "
                  << "intended, look at both, then run make_references from the build folder "
                  << "(tests/make_references <source>/tests/reference) and commit the new images.";
}

INSTANTIATE_TEST_SUITE_P(Scene, ReferenceImageTest, ::testing::ValuesIn(testsupport::referenceNames()),
                         [](const auto& info) { return info.param; });

} // namespace
