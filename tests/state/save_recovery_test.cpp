// What the local save does when the file is not what the last save wrote: two copies of
// the game on one folder, leftovers of killed writes, a damaged or unreadable file, and
// the backups that stand in for it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_clocks.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/kept_games.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::WriteBytes;

using testing::Names;

class SaveRecoveryTest : public ::testing::Test {
protected:
    // 2026-12-23 15:04:05 UTC
    static constexpr double kWallStart = 1798038245;

    testing::TempFolder data;
    engine::Log::Capture log;
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(kWallStart);
    fs::path saves;
    fs::path backups;

    void SetUp() override {
        engine::ResetProcessState();
        engine::DataFolder::Set(data.path());
        engine::Time::UseWallClock(wall);
        saves = data.path() / "saves";
        backups = saves / "backups";
    }
    void TearDown() override { engine::ResetProcessState(); }

    bool Logged(const std::string& part) const {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [&](const engine::Log::Entry& entry) { return entry.line.find(part) != std::string::npos; });
    }
};

// Two processes write the same file as fast as they can while a third reads it: with one
// shared temporary name, one writer's truncation lands between the other's write and
// rename, and the file ends short or empty.
TEST_F(SaveRecoveryTest, TwoProcessesReplacingOneFileNeverLeaveItPartWritten) {
    const fs::path file = saves / "Save.save";
    const std::vector<std::uint8_t> first(20000, 'a');
    const std::vector<std::uint8_t> second(30000, 'b');
    ASSERT_TRUE(ReplaceFileDurably(file, first));
    pid_t writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i] = fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0)
            for (;;) ReplaceFileDurably(file, i == 0 ? first : second);
    }
    int partial = 0;
    for (int read = 0; read < 3000; ++read) {
        const FileContent content = ReadWholeFile(file, 1 << 20);
        if (content.outcome != FileContent::Outcome::Read || (content.bytes != first && content.bytes != second))
            ++partial;
    }
    for (const pid_t writer : writers) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(RemoveStaleTemporaries(saves) >= 0, true);
    EXPECT_EQ(Names(saves), std::vector<std::string>{"Save.save"}) << "the killed writers' files are cleared";
}

// A second copy of the game on the same data folder reads the save but never writes it.
TEST_F(SaveRecoveryTest, OnlyTheFirstRunningCopyOwnsTheDataFolder) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const bool saved = SerializationManager::Save("Save", *testing::PlayedRecord(1));
        const char answer = saved ? 1 : 0;
        if (write(ready[1], &answer, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 1) << "the first copy saves";

    EXPECT_FALSE(SerializationManager::OwnsDataFolder());
    EXPECT_FALSE(SerializationManager::Save("Save", *testing::PlayedRecord(2)));
    EXPECT_TRUE(Logged("Another copy of the game is running on the data folder"));
    EXPECT_EQ(SerializationManager::SavingProblem(), "Another copy of the game is running: this one does not save.");
    const auto read = SerializationManager::Load("Save");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->CookieCount, 1) << "the second copy still reads the save";

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_FALSE(SerializationManager::Save("Save", *testing::PlayedRecord(2)))
        << "the copy that started second stays a reader, or it would overwrite the first copy's last save";
    const pid_t later = fork();
    ASSERT_GE(later, 0);
    if (later == 0) {
        // A process of its own, as a new start is: it forgets this test's refused claim.
        const testing::TempFolder elsewhere;
        engine::DataFolder::Set(elsewhere.path());
        SerializationManager::OwnsDataFolder();
        engine::DataFolder::Set(data.path());
        _exit(SerializationManager::Save("Save", *testing::PlayedRecord(3)) ? 0 : 1);
    }
    int status = 0;
    waitpid(later, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy started after the first quit owns it";
    close(ready[0]);
    close(ready[1]);
}

// Anything but a regular file where the lock lives (a link, a folder, a FIFO) may be
// another program's: the folder counts as locked by something else, nothing is created
// through it, and the game plays without saving as a second copy does.
struct LockStandIn {
    const char* name;
    void (*make)(const fs::path& lock, const fs::path& elsewhere);
};

class LockStandInTest : public SaveRecoveryTest, public ::testing::WithParamInterface<LockStandIn> {};

TEST_P(LockStandInTest, CountsAsLockedBySomethingElse) {
    const testing::TempFolder elsewhere;
    fs::create_directories(data.path());
    GetParam().make(data.path() / "bakehouse.lock", elsewhere.path() / "target");
    EXPECT_FALSE(SerializationManager::OwnsDataFolder());
    EXPECT_FALSE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
    EXPECT_FALSE(fs::exists(saves / "Save.save"));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "target")) << "nothing is made through a link";
    EXPECT_EQ(SerializationManager::SavingProblem(), "Another copy of the game is running: this one does not save.");
    EXPECT_TRUE(SerializationManager::NeverSaved());
    EXPECT_TRUE(Logged("is not a regular file; the folder is taken as locked by something else"));
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, LockStandInTest,
    ::testing::Values(
        LockStandIn{"DanglingLink",
                    [](const fs::path& lock, const fs::path& target) { fs::create_symlink(target, lock); }},
        LockStandIn{"LinkToAFile",
                    [](const fs::path& lock, const fs::path& target) {
                        fs::create_symlink(target.parent_path() / "other", lock);
                        WriteBytes(target.parent_path() / "other", {});
                    }},
        LockStandIn{"Folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        LockStandIn{"Fifo", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveRecoveryTest, AFolderAtTheOldTemporaryNameNeverBlocksSaving) {
    fs::create_directories(saves / "Save.save.tmp");
    for (int number = 1; number <= 3; ++number)
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(number)));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 3);
    EXPECT_TRUE(fs::is_directory(saves / "Save.save.tmp")) << "not a file of the game's, so left alone";
}

TEST_F(SaveRecoveryTest, TheCopyThatTakesTheFolderClearsWhatKilledWritesLeft) {
    WriteBytes(saves / "Save.save.tmp-4242-7", {1, 2, 3});
    WriteBytes(saves / "Save.save.tmp", {1, 2, 3});
    WriteBytes(backups / "Save-20261223-14.save.tmp-4242-8", {1, 2});
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
    EXPECT_EQ(Names(saves), (std::vector<std::string>{"Save.save", "backups"}));
    EXPECT_EQ(Names(backups), std::vector<std::string>{"Save-20261223-15-1.save"});
    EXPECT_TRUE(Logged("Removed 3 temporary files"));
}

// A flipped bit in a member name, in a class name, in a type: the load goes on with what
// it could read, but the file is copied aside before the next save overwrites it.
struct Damage {
    const char* name;
    const char* text;  // a length-prefixed name in the stream, whose last letter is flipped
    const char* dropped;
};

class DamagedSave : public SaveRecoveryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, IsCopiedAsideLoggedAndRepaired) {
    const auto played = testing::PlayedRecord(5000);
    std::vector<std::uint8_t> bytes = EncodeSaveData(*played);
    ASSERT_TRUE(testing::FlipLastBitOfName(bytes, GetParam().text));
    WriteBytes(saves / "Save.save", bytes);

    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    const auto kept = KeptGames::List(saves / "replaced");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileBytes(kept.front()), bytes);
    EXPECT_EQ(testing::KeptReasons(saves / "replaced"), std::vector<std::string>{"damaged"});
    EXPECT_TRUE(Logged(GetParam().dropped)) << "the log says what was dropped";
    EXPECT_TRUE(Logged("the game goes on with the repaired record"));
    EXPECT_EQ(loaded->Level, played->Level) << "what could be read is kept";

    // The repaired record is the save now: loading again finds nothing more to repair.
    ASSERT_TRUE(SerializationManager::Load("Save"));
    EXPECT_EQ(KeptGames::List(saves / "replaced").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Flips, DamagedSave,
    ::testing::Values(Damage{"MemberName", "CookieDoughCount", "the unknown member \"CookieDoughCounu\" of SaveData"},
                      Damage{"ElementMemberName", "StatisticProgress",
                             "the unknown member \"StatisticProgresr\" of StatisticElement"},
                      Damage{"ClassName", "StatisticElement",
                             "an object of the unknown class \"StatisticElemenu\" in SaveData.statisticElements"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveRecoveryTest, AnOlderBuildsSaveWithoutSomeMembersIsNoDamage) {
    SaveData older;
    older.CookieCount = 10;
    std::vector<std::uint8_t> bytes = EncodeSaveData(older);
    SaveRepairs repairs;
    ASSERT_TRUE(DecodeSaveData(bytes, nullptr, &repairs));
    EXPECT_TRUE(repairs.empty()) << repairs.Describe();
}

TEST_F(SaveRecoveryTest, HostileValuesAreClampedAtLoadAndLogged) {
    auto hostile = testing::PlayedRecord(1);
    hostile->Level = -9.43e131;
    hostile->playTimeLocal = -5;
    hostile->LoginStreak = -3;
    (*hostile->shopElements)[2]->Level = 1e300;
    WriteBytes(saves / "Save.save",
               testing::EncodeWithRawDoubles(*hostile,
                                             {{&SaveData::CookieCount, std::numeric_limits<double>::quiet_NaN()},
                                              {&SaveData::CookieDoughCount, std::numeric_limits<double>::infinity()}}));

    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Level, 1);
    EXPECT_EQ(loaded->CookieCount, 0);
    EXPECT_EQ(loaded->CookieDoughCount, std::numeric_limits<double>::max());
    EXPECT_EQ(loaded->playTimeLocal, 0);
    EXPECT_EQ(loaded->LoginStreak, 0);
    EXPECT_EQ((*loaded->shopElements)[2]->Level, 1e300) << "no ceiling: what is built on a level saturates";
    EXPECT_EQ(loaded->CookiePerSecond, 12.5) << "values in range stay";
    EXPECT_TRUE(Logged("clamped SaveData.CookieCount nan -> 0, SaveData.CookieDoughCount inf -> 1.79769e+308, "
                       "SaveData.Level -9.43e+131 -> 1"));
    EXPECT_EQ(testing::KeptReasons(saves / "replaced"), std::vector<std::string>{"damaged"});
}

TEST_F(SaveRecoveryTest, BackupsKeepTheLastHoursAndDaysWithinBounds) {
    // A save every half hour for ten days.
    for (int minute = 0; minute < 10 * 24 * 60; minute += 30) {
        wall->Set(kWallStart + minute * 60.0);
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(minute)));
    }
    // The last save at 2027-01-02 14:34:05: hours 09 to 14 of the last day, and the
    // newest of each of the seven days before it, each numbered in the order written
    // (one a hour, from 1 at 2026-12-23 15h).
    EXPECT_EQ(Names(backups),
              (std::vector<std::string>{
                  "Save-20261226-23-81.save", "Save-20261227-23-105.save", "Save-20261228-23-129.save",
                  "Save-20261229-23-153.save", "Save-20261230-23-177.save", "Save-20261231-23-201.save",
                  "Save-20270101-23-225.save", "Save-20270102-09-235.save", "Save-20270102-10-236.save",
                  "Save-20270102-11-237.save", "Save-20270102-12-238.save", "Save-20270102-13-239.save",
                  "Save-20270102-14-240.save"}));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 10 * 24 * 60 - 30);
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount,
              testing::DecodeFile(backups / "Save-20270102-14-240.save")->CookieCount)
        << "the newest backup is the newest save";
}

// Autosaves come every five seconds; the hour's backup follows them once a minute, so
// most saves wait on the disk for the save alone.
TEST_F(SaveRecoveryTest, TheHoursBackupFollowsTheSavesOnceAMinute) {
    const fs::path backup = backups / "Save-20261223-15-1.save";
    const auto backedUp = [&] { return testing::DecodeFile(backup)->CookieCount; };
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
    const auto written = fs::last_write_time(backup);
    for (int seconds = 5; seconds < 60; seconds += 5) {
        wall->Set(kWallStart + seconds);
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1 + seconds)));
    }
    EXPECT_EQ(backedUp(), 1);
    EXPECT_EQ(fs::last_write_time(backup), written) << "not rewritten within the minute";
    wall->Set(kWallStart + 60);
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(61)));
    EXPECT_EQ(backedUp(), 61);
    // A clock set back does not hold the backup off.
    wall->Set(kWallStart - 1);
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(62)));
    EXPECT_EQ(testing::DecodeFile(backup)->CookieCount, 62);
}

// However the clock moves between saves, the backups kept are thinned by their hours but
// ordered by when they were written: the newest written is never the one removed, and is
// the one a damaged save gives way to.
struct ClockMove {
    const char* name;
    double by;  // seconds the clock moves after the first day of saves
};

class BackupsUnderAMovedClock : public SaveRecoveryTest, public ::testing::WithParamInterface<ClockMove> {};

TEST_P(BackupsUnderAMovedClock, NeverLoseTheNewestWritten) {
    int marker = 0;
    // A day of hourly saves, then the move, then a few more hours of saves.
    for (int hour = 0; hour < 24; ++hour, wall->Advance(3600))
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(++marker)));
    wall->Advance(GetParam().by);
    for (int hour = 0; hour < 3; ++hour, wall->Advance(3600)) {
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(++marker)));
        double newest = 0;
        for (const std::string& name : Names(backups))
            newest = std::max(newest, testing::DecodeFile(backups / name)->CookieCount);
        EXPECT_EQ(newest, marker) << "hour " << hour << " after the move";
    }
    WriteBytes(saves / "Save.save", {0, 1, 2});
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, marker);
    EXPECT_LE(Names(backups).size(), static_cast<std::size_t>(SerializationManager::kHourlyBackups +
                                                              SerializationManager::kDailyBackups));
}

INSTANTIATE_TEST_SUITE_P(Moves, BackupsUnderAMovedClock,
                         ::testing::Values(ClockMove{"SetBackTwoHours", -2 * 3600.0},
                                           ClockMove{"SetBackTwoDays", -2 * 86400.0},
                                           ClockMove{"SetBackAYear", -365 * 86400.0},
                                           ClockMove{"SetForwardFiveYears", 5.0 * 365 * 86400}),
                         [](const auto& param) { return std::string(param.param.name); });

// Backups an older build wrote, with no number in their names, count as older than
// every numbered one, whatever their hours say.
TEST_F(SaveRecoveryTest, UnnumberedBackupsOfAnOlderBuildComeFirstInTheOrder) {
    WriteBytes(backups / "Save-20991231-23.save", EncodeSaveData(*testing::PlayedRecord(7)));
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(8)));
    EXPECT_EQ(Names(backups), (std::vector<std::string>{"Save-20261223-15-1.save", "Save-20991231-23.save"}));
    WriteBytes(saves / "Save.save", {0, 1, 2});
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 8);
}

// A save that cannot be read, or had to be repaired, gives way to the newest backup that
// reads whole; the log says which file failed and why, and which backup took its place.
struct Unusable {
    const char* name;
    void (*spoil)(const fs::path& save);
    const char* why;
};

class UnusableSave : public SaveRecoveryTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableSave, GivesWayToTheNewestGoodBackup) {
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
    wall->Advance(3600);
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(2)));
    // The newest backup is damaged too: the one before it serves.
    wall->Advance(3600);
    std::vector<std::uint8_t> flipped = EncodeSaveData(*testing::PlayedRecord(3));
    ASSERT_TRUE(testing::FlipLastBitOfName(flipped, "CookieDoughCount"));
    WriteBytes(backups / "Save-20261223-17-3.save", flipped);

    GetParam().spoil(saves / "Save.save");
    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->CookieCount, 2);
    EXPECT_TRUE(Logged(GetParam().why));
    EXPECT_TRUE(Logged("The game goes on from the backup " + (backups / "Save-20261223-16-2.save").string()));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 2) << "the backup is the save now";
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, UnusableSave,
    ::testing::Values(
        Unusable{"Garbage", [](const fs::path& save) { WriteBytes(save, {0, 1, 0, 0, 0, 0xff, 0x42}); },
                 "is not a save"},
        Unusable{"Truncated",
                 [](const fs::path& save) {
                     auto bytes = FileBytes(save);
                     bytes.resize(bytes.size() / 2);
                     WriteBytes(save, bytes);
                 },
                 "is not a save"},
        Unusable{"NoFile",
                 [](const fs::path& save) {
                     fs::remove(save);
                     fs::create_directory(save);
                 },
                 "is not a regular file"},
        Unusable{"Damaged",
                 [](const fs::path& save) {
                     auto bytes = FileBytes(save);
                     ASSERT_TRUE(testing::FlipLastBitOfName(bytes, "StatisticProgress"));
                     WriteBytes(save, bytes);
                 },
                 "had to be repaired"}),
    [](const auto& param) { return std::string(param.param.name); });

// As a player's account, not the superuser's, so that a file without read permission
// cannot be opened (EACCES).
TEST_F(SaveRecoveryTest, ASaveThatCannotBeOpenedGivesWayToTheNewestBackup) {
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        if (getuid() == 0) {
            std::error_code ignored;
            fs::permissions(data.path(), fs::perms::all, ignored);
            if (setuid(65534) != 0) _exit(10);
        }
        engine::Log::Capture childLog;
        if (!SerializationManager::Save("Save", *testing::PlayedRecord(1))) _exit(11);
        wall->Advance(3600);
        if (!SerializationManager::Save("Save", *testing::PlayedRecord(2))) _exit(12);
        if (chmod(SerializationManager::SavePath("Save").c_str(), 0) != 0) _exit(13);
        const auto loaded = SerializationManager::Load("Save");
        if (!loaded || loaded->CookieCount != 2) _exit(14);
        const auto said = [&](const std::string& part) {
            return std::any_of(childLog.entries().begin(), childLog.entries().end(),
                               [&](const auto& entry) { return entry.line.find(part) != std::string::npos; });
        };
        if (!said("Permission denied") || !said("Save.save")) _exit(15);
        if (!said("The game goes on from the backup")) _exit(16);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the step numbered in the child";
}

}  // namespace
}  // namespace bakehouse
