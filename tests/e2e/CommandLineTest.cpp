/*
 * Starts the built binary once per table row, with DISPLAY and WAYLAND_DISPLAY set to empty, and
 * compares its exit status and error output with what the row expects.
 */
#include "tests/support/Process.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// What the binary answers without any display: the text, the status, and no window attempted.
struct Answer {
    std::vector<std::string> args;
    int status;
    const char* stderrHas; // nullptr: stderr stays empty
};

TEST(CommandLineE2eTest, AnswersWithoutADisplay) {
    const std::vector<Answer> answers = {
        {{"--help"}, 0, nullptr},
        {{"--version"}, 0, nullptr},
        {{"--bogus"}, 2, "Usage:"},
        {{"--scale", "9"}, 2, "--scale"},
    };
    for (const Answer& a : answers) {
        std::vector<std::string> argv{GLASSWING_BINARY};
        argv.insert(argv.end(), a.args.begin(), a.args.end());
        testsupport::ChildProcess run(argv, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "/tmp");
        auto status = run.waitExit(10s);
        // An empty result means no exit within ten seconds; stopping here keeps the dereference
        // below valid.
        ASSERT_TRUE(status.has_value()) << a.args[0];
        EXPECT_EQ(*status, a.status) << a.args[0];
        std::string err = run.stderrText();
        // The row for --scale 9, for example, needs status 2 and the word --scale somewhere in the
        // error output.
        if (a.stderrHas == nullptr)
            EXPECT_EQ(err, "") << a.args[0];
        else
            EXPECT_NE(err.find(a.stderrHas), std::string::npos) << a.args[0] << ": " << err;
    }
}

} // namespace
