// Where the Windows build keeps the remembered session, %APPDATA%\Glasswing, and the loudness
// figures' cache, %LOCALAPPDATA%\Glasswing; nowhere when the variable names no absolute folder
// (the session is then not remembered, the figures not kept, rather than written beside the
// program or into the working folder).
#include "app/SessionState.h"
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(ConfigFolderTest, TheSessionLiesInTheRoamingApplicationData) {
    const std::string folder = std::string("\\") + platform::ConfigFolderTable::windowsFolder;
    const std::string file = folder + "\\" + app::SessionStateTable::fileName;
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    const Case cases[] = {
        {{{"APPDATA", "C:\\Users\\ada\\AppData\\Roaming"}}, "C:\\Users\\ada\\AppData\\Roaming" + file},
        {{{"APPDATA", "\\\\server\\profiles\\ada"}}, "\\\\server\\profiles\\ada" + file},
        // Linux's variables mean nothing here.
        {{{"XDG_CONFIG_HOME", "C:\\c"}, {"HOME", "C:\\h"}}, ""},
        {{{"APPDATA", ""}}, ""},
        {{{"APPDATA", "Roaming"}}, ""},
        {{{"APPDATA", "\\Roaming"}}, ""},
    };
    for (const Case& c : cases) {
        const std::string appData = c.environment.count("APPDATA") ? c.environment.at("APPDATA") : "(unset)";
        EXPECT_EQ(app::sessionStatePath(c.environment), c.expected) << "APPDATA " << appData;
    }
    EXPECT_EQ(platform::configFolder({{"APPDATA", "D:\\r"}}), "D:\\r" + folder);
}

TEST(ConfigFolderTest, TheFiguresLieInTheLocalApplicationData) {
    const std::string folder = std::string("\\") + platform::ConfigFolderTable::windowsFolder;
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    const Case cases[] = {
        {{{"LOCALAPPDATA", "C:\\Users\\ada\\AppData\\Local"}}, "C:\\Users\\ada\\AppData\\Local" + folder},
        {{{"XDG_CACHE_HOME", "C:\\c"}, {"HOME", "C:\\h"}}, ""},
        {{{"LOCALAPPDATA", ""}}, ""},
        {{{"LOCALAPPDATA", "Local"}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::cacheFolder(c.environment), c.expected);
}

TEST(ConfigFolderTest, HelpNamesTheFolderAsAWindowsUserWritesIt) {
    EXPECT_EQ(platform::configFileInWords(app::SessionStateTable::fileName), "%APPDATA%\\Glasswing\\state");
}

} // namespace
