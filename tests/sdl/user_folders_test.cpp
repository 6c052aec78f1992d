// The desktop's places for the game's files, and the move of what an earlier version kept
// in the data folder.

#include "engine/sdl/user_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/file_text.hpp"
#include "support/temp_folder.hpp"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;
using bakehouse::testing::TextOf;

// Stands in for getenv. The returned function owns the map, so the pointers it gives stay valid
// while that function lives; a name missing from the map gives null, as an unset variable would.
Environment Variables(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

TEST(XdgUserFoldersTest, EachKindOfFileHasItsBaseDirectory) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        UserFolders expected;
    };
    // The expected folders stand in the order data, settings, log. Each variable is judged on its
    // own: in the third case XDG_DATA_HOME is "relative", so the data folder falls back to
    // /home/ada/.local/share, while the absolute /s is still used for the log.
    const Case cases[] = {
        {"only a home",
         {{"HOME", "/home/ada"}},
         {"/home/ada/.local/share/bakehouse", "/home/ada/.config/bakehouse", "/home/ada/.local/state/bakehouse"}},
        {"each named",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         {"/d/bakehouse", "/c/bakehouse", "/s/bakehouse"}},
        {"relative or empty ones are ignored",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "relative"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", "/s"}},
         {"/home/ada/.local/share/bakehouse", "/home/ada/.config/bakehouse", "/s/bakehouse"}},
        {"no home needed when each is named",
         {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         {"/d/bakehouse", "/c/bakehouse", "/s/bakehouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(XdgUserFolders(Variables(c.environment), &error), c.expected) << error;
    }
}

// One folder that cannot be placed fails the whole answer. The last environment names data and
// config but not state, and the result is still nullopt with the reason in `error`, not two
// folders out of three.
TEST(XdgUserFoldersTest, WithoutAHomeAFolderThatIsNotNamedCannotBeFound) {
    for (const auto& environment : {std::map<std::string, std::string>{},
                                    {{"HOME", ""}, {"XDG_DATA_HOME", "/d"}},
                                    {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}}}) {
        std::string error;
        EXPECT_EQ(XdgUserFolders(Variables(environment), &error), std::nullopt);
        EXPECT_EQ(error, "HOME is not set");
    }
}

// The parent folders come first, since an ofstream does not create them and would fail without a
// word. The stream closes at the end of the statement, so the next step finds the whole text in
// the file.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct MoveFromOldPlacesTest : ::testing::Test {
    const bakehouse::testing::TempFolder home;
    // Only paths: nothing is created here, so after WriteOldFiles alone the settings and log
    // folders do not exist yet and the move has to make them. `home` must be declared first, as
    // these are built from its path.
    const UserFolders folders{home.path() / "share", home.path() / "config", home.path() / "state"};

    // What an earlier version left in the data folder.
    void WriteOldFiles() {
        Write(folders.data / "settings.ini", "notation = Scientific\n");
        Write(folders.data / "bakehouse.log", "the last session\n");
        Write(folders.data / "bakehouse.log.1", "the one before\n");
        // Not one of the files to move; it shows that the rest of the data folder is left as it
        // was.
        Write(folders.data / "saves" / "Save.save", "the save");
    }
};

TEST_F(MoveFromOldPlacesTest, SettingsAndLogsMoveOnceWithEveryByteAndTheSavesStay) {
    WriteOldFiles();
    const std::vector<Log::Entry> lines = MoveFromOldPlaces(folders);
    ASSERT_EQ(lines.size(), 3u);
    for (const Log::Entry& line : lines) EXPECT_EQ(line.level, LogLevel::Info) << line.line;
    EXPECT_EQ(lines[0].line, "Moved settings.ini from " + (folders.data / "settings.ini").string() + " to " +
                                 (folders.settings / "settings.ini").string() + ".");
    EXPECT_EQ(TextOf(folders.settings / "settings.ini"), "notation = Scientific\n");
    EXPECT_EQ(TextOf(folders.log / "bakehouse.log"), "the last session\n");
    EXPECT_EQ(TextOf(folders.log / "bakehouse.log.1"), "the one before\n");
    for (const char* gone : {"settings.ini", "bakehouse.log", "bakehouse.log.1"})
        EXPECT_FALSE(fs::exists(folders.data / gone)) << gone;
    EXPECT_EQ(TextOf(folders.data / "saves" / "Save.save"), "the save");

    EXPECT_TRUE(MoveFromOldPlaces(folders).empty()) << "a second start has nothing to move";
}

TEST_F(MoveFromOldPlacesTest, AFileAlreadyInItsNewPlaceIsNeverOverwritten) {
    WriteOldFiles();
    Write(folders.settings / "settings.ini", "notation = Engineering\n");
    const std::vector<Log::Entry> lines = MoveFromOldPlaces(folders);
    // One entry for each old file, moved or not: a warning for the settings and one each for the
    // two logs.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].line, "An older settings.ini is left in " + folders.data.string() + ": " +
                                 (folders.settings / "settings.ini").string() + " is the one in use.");
    EXPECT_EQ(TextOf(folders.settings / "settings.ini"), "notation = Engineering\n");
    EXPECT_EQ(TextOf(folders.data / "settings.ini"), "notation = Scientific\n");
    EXPECT_EQ(TextOf(folders.log / "bakehouse.log"), "the last session\n") << "the logs still moved";
}

TEST_F(MoveFromOldPlacesTest, NothingMovesWhenEverythingIsInOneFolder) {
    WriteOldFiles();
    // Every old file is already at its new place. An empty answer means no move and also no
    // warning about an older file left behind.
    EXPECT_TRUE(MoveFromOldPlaces({folders.data, folders.data, folders.data}).empty());
    // The same folder by another name.
    fs::create_symlink(folders.data, home.path() / "also-share");
    // The link's path differs as text from the data folder's, so comparing the paths as strings
    // would miss that both lead to one folder.
    EXPECT_TRUE(MoveFromOldPlaces({folders.data, home.path() / "also-share", folders.data}).empty());
    EXPECT_EQ(TextOf(folders.data / "settings.ini"), "notation = Scientific\n");
}

// The settings folder on another disk than the data folder: a rename cannot move the file.
TEST(MoveFromOldPlacesAcrossDisksTest, AFileIsCopiedToAnotherDiskAndTheOldOneGoes) {
    const bakehouse::testing::TempFolder data;
    const fs::path memory = "/dev/shm";
    struct stat dataDisk {}, memoryDisk {};
    // Two folders with the same st_dev share a file system, where a plain rename works and the
    // copy would go untested.
    if (stat(data.path().c_str(), &dataDisk) != 0 || stat(memory.c_str(), &memoryDisk) != 0 ||
        dataDisk.st_dev == memoryDisk.st_dev)
        GTEST_SKIP() << "no second disk at " << memory;
    const fs::path settings = memory / ("bakehouse-test-" + data.path().filename().string());
    Write(data.path() / "settings.ini", "music = off\n");
    // Data and log are the same folder, so settings.ini is the only file with somewhere to go,
    // hence one entry.
    const std::vector<Log::Entry> lines = MoveFromOldPlaces({data.path(), settings, data.path()});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info) << lines[0].line;
    EXPECT_EQ(TextOf(settings / "settings.ini"), "music = off\n");
    EXPECT_FALSE(fs::exists(data.path() / "settings.ini"));
    fs::remove_all(settings);
}

}  // namespace
}  // namespace engine::sdl
