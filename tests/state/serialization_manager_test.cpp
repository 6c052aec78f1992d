/*
 * Exercises SerializationManager against real files: saving, loading, refusing names, setting
 * unusable saves aside, and surviving failed writes. The fixture gives each test a temporary data
 * folder and a log capture, and resets process-wide state at both ends. A typical test prepares
 * what stands at the save's path, calls Save or Load, then compares the return value, the folder's
 * contents, the captured errors and the message from SavingProblem. Failures are real ones: a
 * lowered file size limit and a small mounted filesystem, each undone by a destructor.
 */
#include "state/serialization_manager.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

using testing::Names;

using testing::FileBytes;
using testing::WriteBytes;

// The manager, the record in force and the data folder are reached through static calls, so their
// state would carry over from one test to the next without the resets in SetUp and TearDown.
class SerializationManagerTest : public ::testing::Test {
protected:
    testing::TempFolder data;
    engine::Log::Capture log;
    // Only a path: SetUp does not create the folder, so a test that needs it before the first save
    // creates it itself.
    fs::path saves;

    void SetUp() override {
        engine::ResetProcessState();
        engine::DataFolder::Set(data.path());
        saves = data.path() / "saves";
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Counts captured entries at Error level whose line holds the text. Tests compare with exactly
    // 1, so a message logged twice fails as surely as a missing one.
    int ErrorsContaining(const std::string& part) const {
        int count = 0;
        for (const auto& entry : log.entries())
            count += entry.level == engine::LogLevel::Error && entry.line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(SerializationManagerTest, TheFirstSaveCreatesTheSavesFolder) {
    ASSERT_FALSE(fs::exists(saves));
    EXPECT_TRUE(SerializationManager::Save("Save", SaveData::current()));
    EXPECT_EQ(SerializationManager::SavePath("Save"), saves / "Save.save");
    EXPECT_EQ(Names(saves), (std::vector<std::string>{"Save.save", "backups"}));
}

TEST_F(SerializationManagerTest, AMissingSaveIsCreatedFromTheRecordInForceAndReadBack) {
    SaveData::current().CookieCount = 17;
    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    // Load must hand out a record of its own; if it returned the one in force, the content
    // comparison below would hold without anything having been read.
    EXPECT_NE(loaded.get(), &SaveData::current());
    EXPECT_TRUE(SameContent(*loaded, SaveData::current()));
    EXPECT_TRUE(fs::exists(saves / "Save.save"));
}

TEST_F(SerializationManagerTest, SaveThenLoadGivesBackEveryMember) {
    const auto record = testing::PlayedRecord(123456.75);
    ASSERT_TRUE(SerializationManager::Save("Save", *record));
    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameContent(*loaded, *record));
    // Members without a value must come back without one, not as present but empty.
    EXPECT_FALSE(loaded->managerElements.has_value());
    EXPECT_FALSE(loaded->LoginStreakRecorded.has_value());
    EXPECT_EQ((*loaded->achievementElements)[0], (*loaded->achievementElements)[1]);  // still one shared object
}

TEST_F(SerializationManagerTest, ASecondSaveLeavesOnlyTheSecondRecord) {
    // The first record is built with 15 and the next with 3, so bytes left over from an earlier,
    // longer file would show up when the save is loaded.
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1, 15)));
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(2, 3)));
    EXPECT_EQ(Names(saves), (std::vector<std::string>{"Save.save", "backups"}));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 2);
}

TEST_F(SerializationManagerTest, ASaveThatIsNotASaveIsKeptAsideAndReplacedByTheNextSave) {
    const std::vector<std::uint8_t> garbage{0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x42, 0x13};
    WriteBytes(saves / "Save.save", garbage);
    SaveData::current().CookieCount = 99;
    EXPECT_EQ(SerializationManager::Load("Save"), nullptr);
    // The unusable file is moved, not copied, and Load puts no new save in its place: the renamed
    // file is the only entry until the next Save.
    EXPECT_EQ(Names(saves), std::vector<std::string>{"Save.not-a-save-1.save"});
    EXPECT_EQ(FileBytes(saves / "Save.not-a-save-1.save"), garbage);
    EXPECT_EQ(ErrorsContaining("is not a save"), 1);

    ASSERT_TRUE(SerializationManager::Save("Save", SaveData::current()));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 99);
    EXPECT_EQ(FileBytes(saves / "Save.not-a-save-1.save"), garbage);
}

// What stands at the save's path, and the name it is kept under.
struct UnusableSave {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; they get the save's
    // path as their argument.
    void (*make)(const fs::path& save);
    const char* keptAs;
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const UnusableSave& save, std::ostream* out) { *out << save.name; }

class UnusableSaveTest : public SerializationManagerTest, public ::testing::WithParamInterface<UnusableSave> {};

TEST_P(UnusableSaveTest, IsKeptAsideUnderANameThatSaysWhyAndTheGameSavesAgain) {
    const UnusableSave& unusable = GetParam();
    fs::create_directories(saves);
    // Opening a fifo for reading normally blocks until a writer appears, so Load has to recognise
    // what stands there without waiting on it, or this test would hang.
    unusable.make(saves / "Save.save");
    EXPECT_EQ(SerializationManager::Load("Save"), nullptr);
    EXPECT_EQ(Names(saves), std::vector<std::string>{unusable.keptAs});
    EXPECT_EQ(ErrorsContaining(unusable.logged), 1);
    EXPECT_TRUE(SerializationManager::Save("Save", SaveData::current()));
    EXPECT_NE(SerializationManager::Load("Save"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableSaveTest,
    ::testing::Values(
        UnusableSave{"Folder", [](const fs::path& save) { fs::create_directories(save); }, "Save.not-a-save-1.save",
                     "is not a save"},
        UnusableSave{"Fifo", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); },
                     "Save.not-a-save-1.save", "is not a save"}),
    [](const ::testing::TestParamInfo<UnusableSave>& test) { return std::string(test.param.name); });

// A save that is there but cannot be read may still hold the whole game: with no backup
// to go on from, nothing replaces it, and the player hears that this game is not saved.
TEST_F(SerializationManagerTest, ASaveThatCannotBeReadAndHasNoBackupIsNeverReplaced) {
    fs::create_directories(saves);
    // Reads of this process's memory at address 0 fail with an input-output error.
    fs::create_symlink("/proc/self/mem", saves / "Save.save");
    EXPECT_EQ(SerializationManager::Load("Save"), nullptr);
    EXPECT_EQ(ErrorsContaining("could not be read"), 1);
    EXPECT_EQ(Names(saves), std::vector<std::string>{"Save.save"});
    // is_symlink looks at the link itself and does not follow it, so this fails if the link was
    // replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(saves / "Save.save"));

    SaveData::current().CookieCount = 5;
    // The failed Load is remembered for the process: saving stays refused even though the record
    // in force is usable.
    EXPECT_FALSE(SerializationManager::MaySave());
    EXPECT_FALSE(SerializationManager::Save("Save", SaveData::current()));
    EXPECT_TRUE(fs::is_symlink(saves / "Save.save")) << "the unreadable save is left as it is";
    EXPECT_EQ(SerializationManager::SavingProblem(),
              "Your save cannot be read: this game plays without saving over it.");
    EXPECT_TRUE(SerializationManager::NeverSaved());
}

TEST_F(SerializationManagerTest, OnlyPlainSaveNamesBecomePaths) {
    // Joined to the saves folder, "../Save" would give saves/../Save.save, which is Save.save in
    // the data folder itself.
    for (const char* name : {"../Save", "saves/../../Save", "a/b", "..", ".", "", "  ", "a\\b", "..Save"}) {
        EXPECT_EQ(SerializationManager::Load(name), nullptr) << name;
        EXPECT_FALSE(SerializationManager::Save(name, SaveData::current())) << name;
    }
    // The log is the only entry, so the refused names did not even cause the saves folder to be
    // created.
    EXPECT_EQ(Names(data.path()), std::vector<std::string>{"bakehouse.log"});
}

// Lowers the largest file this process may write, so writes fail part way as on a full
// disk; the signal that would end the process is ignored, so the write returns an error.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, and the destructor undoes both in the opposite
    // order, so no oversized write meets the default action, which ends the process. Only the soft
    // limit changes; with the hard limit untouched, the old value can be restored without
    // privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t previousHandler_;
};

TEST_F(SerializationManagerTest, AWriteErrorPartWayKeepsThePreviousSaveAndReportsFalse) {
    const auto previous = testing::PlayedRecord(1, 1);
    ASSERT_TRUE(SerializationManager::Save("Save", *previous));
    const auto before = FileBytes(saves / "Save.save");
    const auto larger = testing::PlayedRecord(2, 200);
    // Guarantees that the limit falls inside the new record. If the previous file had 3000 bytes,
    // the limit would be 3500 and the new encoding more than 4000, so the write starts and then
    // fails.
    ASSERT_GT(EncodeSaveData(*larger).size(), before.size() + 1000);
    {
        const FileSizeLimit limit(before.size() + 500);
        EXPECT_FALSE(SerializationManager::Save("Save", *larger));
    }
    EXPECT_EQ(ErrorsContaining("The game could not be saved: cannot write"), 1);
    EXPECT_EQ(FileBytes(saves / "Save.save"), before);
    // No partly written file may stay behind under another name.
    EXPECT_EQ(Names(saves), (std::vector<std::string>{"Save.save", "backups"}));
    EXPECT_TRUE(SameContent(*SerializationManager::Load("Save"), *previous));

    EXPECT_EQ(SerializationManager::SavingProblem(),
              "The folder " + saves.string() + " cannot be written: the game is not saved.");
    EXPECT_FALSE(SerializationManager::NeverSaved()) << "the first save was written";

    EXPECT_TRUE(SerializationManager::Save("Save", *larger));  // the next autosave goes on
    EXPECT_TRUE(SameContent(*SerializationManager::Load("Save"), *larger));
    // A successful save clears the problem reported above.
    EXPECT_EQ(SerializationManager::SavingProblem(), "");
}

TEST_F(SerializationManagerTest, ALoadThatCannotCreateTheSaveGivesUpAfterFiveAttempts) {
    fs::create_directories(saves);
    {
        // With a limit of 0 not even one byte can be written, though files can still be created.
        const FileSizeLimit limit(0);
        EXPECT_EQ(SerializationManager::Load("Save"), nullptr);
    }
    EXPECT_EQ(ErrorsContaining("The game could not be saved"), 1) << "said once, then tried again quietly";
    EXPECT_EQ(ErrorsContaining("No save could be created"), 1);
    // Neither an empty save nor a leftover of the failed attempts remains.
    EXPECT_EQ(Names(saves), std::vector<std::string>{});
}

// A small filesystem of its own, where the test may run mounts (as root in a container).
class SmallFilesystem {
public:
    explicit SmallFilesystem(const fs::path& at) : path_(at) {
        fs::create_directories(path_);
        // Mounting needs privileges. When it fails, the path stays an ordinary folder and
        // mounted() tells the test to skip.
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;
    ~SmallFilesystem() {
        // MNT_DETACH takes the mount out of the tree even while a file on it is open, where a
        // plain unmount would fail as busy.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills what is left with one file.
    void Fill() const {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        // At 4096 bytes a block, 256k holds at most 64 blocks. The flush after each write makes a
        // full disk show in the stream's state, which ends the loop.
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
    }

private:
    fs::path path_;
    bool mounted_ = false;
};

TEST_F(SerializationManagerTest, AFullDiskKeepsThePreviousSaveAndReportsFalse) {
    // A local object, so it is unmounted before the fixture's temporary folder, which contains it,
    // is destroyed.
    const SmallFilesystem disk(data.path() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here: " << std::strerror(errno);
    engine::DataFolder::Set(data.path() / "disk");
    // Spelled out because the fixture's `saves` still points into the outer data folder.
    const fs::path save = data.path() / "disk" / "saves" / "Save.save";
    const auto previous = testing::PlayedRecord(1, 1);
    ASSERT_TRUE(SerializationManager::Save("Save", *previous));
    const auto before = FileBytes(save);
    disk.Fill();

    EXPECT_FALSE(SerializationManager::Save("Save", *testing::PlayedRecord(2, 40)));
    EXPECT_EQ(ErrorsContaining("No space left on device"), 1);
    EXPECT_EQ(FileBytes(save), before);
    EXPECT_EQ(Names(save.parent_path()), (std::vector<std::string>{"Save.save", "backups"}));
    EXPECT_TRUE(SameContent(*SerializationManager::Load("Save"), *previous));

    // Freeing the space is enough: the next Save succeeds without a reset or a new Load.
    fs::remove(data.path() / "disk" / "filler");
    EXPECT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(2, 40)));
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 2);
    engine::DataFolder::Set(data.path());  // the log file leaves the small disk before it goes
}

}  // namespace
}  // namespace bakehouse
