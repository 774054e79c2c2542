/*
 * Runs the command line parser over a table of argument lists, each with whether it is accepted
 * and the options it must give, and checks that the usage text mentions the options and keys a
 * user needs. The two builders make the expected options, leaving the fields they don't set at
 * their defaults.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace app;

struct Case {
    std::vector<const char*> args;
    bool accepted;
    // Compared only when the arguments are accepted; a refused case leaves it at its defaults.
    Options expected;
};

Options with(bool help, bool version, bool reset, int scale) {
    Options o;
    o.help = help;
    o.version = version;
    o.reset = reset;
    o.scale = scale;
    return o;
}

Options withDisk(bool check, const char* disk) {
    Options o;
    o.check = check;
    o.disk = disk;
    return o;
}

TEST(CommandLineTest, AcceptsWhatTheUsageListsAndRefusesTheRest) {
    // The limits come from the program's own table, but the "--scale=1" case expects lo, so it
    // holds only while the smallest scale is 1.
    const int lo = scaleLimits.smallest, hi = scaleLimits.largest, chosen = scaleLimits.automatic;
    // Named strings, because the cases keep bare pointers from c_str(): these must outlive the
    // loop that parses them.
    const std::string below = std::to_string(lo - 1), above = std::to_string(hi + 1);
    const std::string top = std::to_string(hi), eqTop = "--scale=" + top;
    const std::vector<Case> cases = {
        {{}, true, with(false, false, false, chosen)},
        {{"--help"}, true, with(true, false, false, chosen)},
        {{"-h"}, true, with(true, false, false, chosen)},
        {{"--version"}, true, with(false, true, false, chosen)},
        {{"--reset"}, true, with(false, false, true, chosen)},
        {{"--scale", top.c_str()}, true, with(false, false, false, hi)},
        {{"--scale=1"}, true, with(false, false, false, lo)},
        {{eqTop.c_str(), "--reset"}, true, with(false, false, true, hi)},
        {{"--scale", below.c_str()}, false, {}},
        {{"--scale", above.c_str()}, false, {}},
        {{"--scale", "2x"}, false, {}},
        {{"--scale", ""}, false, {}},
        {{"--scale"}, false, {}},
        {{"--scale="}, false, {}},
        {{"--bogus"}, false, {}},
        {{"--check"}, true, withDisk(true, "")},
        {{"mydisk"}, true, withDisk(false, "mydisk")},
        {{"--check", "mydisk/disk.toml"}, true, withDisk(true, "mydisk/disk.toml")},
        {{"one", "two"}, false, {}},
        {{"--reset", "-x"}, false, {}},
    };
    for (const Case& c : cases) {
        // The program's name takes the first place, as in main, so {"--scale", "2x"} is passed
        // with a count of 3.
        std::vector<const char*> argv{"glasswing"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options options;
        std::string error;
        bool ok = parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        ASSERT_EQ(ok, c.accepted) << shown << ": " << error;
        // A refusal must explain itself; the options it leaves behind are not looked at.
        if (!ok) {
            EXPECT_FALSE(error.empty()) << shown;
            continue;
        }
        EXPECT_EQ(options.help, c.expected.help) << shown;
        EXPECT_EQ(options.version, c.expected.version) << shown;
        EXPECT_EQ(options.reset, c.expected.reset) << shown;
        EXPECT_EQ(options.scale, c.expected.scale) << shown;
        EXPECT_EQ(options.check, c.expected.check) << shown;
        EXPECT_EQ(options.disk, c.expected.disk) << shown;
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    // The texts are searched for exactly, so "-h, --help" also fixes how the two spellings are
    // written together.
    for (const char* option :
         {"--scale", "--reset", "--check", "DIR", "-h, --help", "--version", "Escape", "Space"})
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
}

} // namespace
