// A process killed at any moment of a save leaves a whole save behind: a child saves in
// a loop and is killed at random moments, again and again, and after every kill the save
// on disk reads back as one of the records the child wrote, never older than the last.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

// How long this build takes to encode a record, and to save one whole (encode, write,
// flush, rename): the kills are timed from these, so an unoptimised build, whose encoding
// takes longer, still strikes inside the writes as often as an optimised one.
struct SaveTimes {
    Clock::duration encode{};
    Clock::duration save{};
};

SaveTimes MeasureSaveTimes() {
    constexpr int kRuns = 20;
    SaveTimes times;
    for (int run = 0; run < kRuns; ++run) {
        const auto record = RecordNumber(run);
        const auto start = Clock::now();
        EXPECT_FALSE(EncodeSaveData(*record).empty());
        const auto encoded = Clock::now();
        EXPECT_TRUE(SerializationManager::Save("Save", *record));
        times.encode += encoded - start;
        times.save += Clock::now() - encoded;
    }
    times.encode /= kRuns;
    times.save /= kRuns;
    return times;
}

TEST(SaveUnderKill, EveryKillLeavesAWholeSave) {
    testing::TempFolder data;
    engine::DataFolder::Set(data.path());
    const SaveTimes times = MeasureSaveTimes();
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
        // Let a few saves finish, then strike at a random moment inside a later one: every
        // other kill anywhere in it, the others while its bytes go to disk.
        const int savesFirst = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < savesFirst; ++i) {
            char saved;
            ASSERT_EQ(read(progress[0], &saved, 1), 1);
        }
        const auto from = round % 2 == 0 ? Clock::duration::zero() : std::min(times.encode, times.save);
        const auto strike = Clock::now() + from +
                            Clock::duration(std::uniform_int_distribution<Clock::rep>(
                                0, (times.save - from).count())(random));
        while (Clock::now() < strike) {
        }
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
