// A process killed at any moment of a save leaves a whole save behind: a child saves in
// a loop and is killed at random moments, again and again, and after every kill the save
// on disk reads back as one of the records the child wrote, never older than the last.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

constexpr int kKills = 250;

// Records of the child differ in size from one save to the next, and their members agree
// with each other, so a save mixed from two writes would show.
std::shared_ptr<SaveData> RecordNumber(int number) { return testing::PlayedRecord(number, number % 40); }

bool Consistent(const SaveData& record) {
    const int number = static_cast<int>(record.CookieCount);
    return record.CookieDoughCount == 2.0 * number && record.shopElements &&
           static_cast<int>(record.shopElements->size()) == number % 40 &&
           SameContent(record, *RecordNumber(number));
}

[[noreturn]] void SaveForever(int firstNumber, int progressPipe) {
    for (int number = firstNumber;; ++number) {
        if (!SerializationManager::Save("Save", *RecordNumber(number))) _exit(2);
        const char saved = 1;
        if (write(progressPipe, &saved, 1) != 1) _exit(3);
    }
}

TEST(SaveUnderKill, EveryKillLeavesAWholeSave) {
    testing::TempFolder data;
    engine::DataFolder::Set(data.path());
    ASSERT_TRUE(SerializationManager::Save("Save", *RecordNumber(0)));
    std::mt19937 random(20261223);
    int lastNumber = 0;
    int kills = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < kKills; ++round) {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            SaveForever(lastNumber + 1, progress[1]);
        }
        close(progress[1]);
        // Let a few saves finish, then strike at a random moment inside a later one.
        const int savesFirst = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < savesFirst; ++i) {
            char saved;
            ASSERT_EQ(read(progress[0], &saved, 1), 1);
        }
        for (volatile int spin = std::uniform_int_distribution<int>(0, 400000)(random); spin > 0;) spin = spin - 1;
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ++kills;
        // The temporary file lives from the start of a write to the rename that ends it.
        std::error_code ignored;
        const auto temporary = SerializationManager::SavePath("Save").parent_path() / ".syncthing.Save.save.bakehouse.tmp";
        if (std::filesystem::exists(temporary, ignored)) ++killedMidWrite;

        const FileContent file = ReadWholeFile(SerializationManager::SavePath("Save"), 1 << 20);
        ASSERT_EQ(file.outcome, FileContent::Outcome::Read) << "after kill " << kills;
        std::string error;
        const auto record = DecodeSaveData(file.bytes, &error);
        ASSERT_TRUE(record) << "after kill " << kills << ": " << error;
        ASSERT_TRUE(Consistent(*record)) << "after kill " << kills;
        ASSERT_GE(static_cast<int>(record->CookieCount), lastNumber) << "an older save came back";
        lastNumber = static_cast<int>(record->CookieCount);
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(lastNumber, kKills / 2) << "the children saved too rarely for the kills to land inside saves";
    RecordProperty("saves_survived", lastNumber);
    RecordProperty("killed_mid_write", killedMidWrite);
    EXPECT_GT(killedMidWrite, kKills / 10) << "too few kills landed while a save was being written";
}

}  // namespace
}  // namespace bakehouse
