// A process killed at any moment of a save leaves a whole save behind: a child saves in
// a loop, directly and through the save writer's thread in turn, and is killed at random
// moments, again and again, and after every kill the save on disk reads back as one of the
// records the child wrote, never older than the last.
//
// Whether the kills landed while a save was being written is measured by the temporary
// files they left. Where a flush costs nothing (a tmpfs: the temporary folder in memory), a
// write lasts too short for kills to be aimed inside it; the test then says so, and checks
// all the rest.

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <utility>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

// CI kills 250 times; bench/save_kills.sh asks for more through BAKEHOUSE_KILLS.
int Kills() {
    const char* asked = std::getenv("BAKEHOUSE_KILLS");
    const int kills = asked ? std::atoi(asked) : 0;
    return kills > 0 ? kills : 250;
}

// Records of the child differ in size from one save to the next, and their members agree
// with each other, so a save mixed from two writes would show.
std::shared_ptr<SaveData> RecordNumber(int number) { return testing::PlayedRecord(number, number % 40); }

bool Consistent(const SaveData& record) {
    const int number = static_cast<int>(record.CookieCount);
    return record.CookieDoughCount == 2.0 * number && record.shopElements &&
           static_cast<int>(record.shopElements->size()) == number % 40 &&
           SameContent(record, *RecordNumber(number));
}

using Clock = std::chrono::steady_clock;

// After every save the child reports the moment it ended, on the one clock of the machine
// (steady_clock is CLOCK_MONOTONIC), so the parent times the saves as the child lived them,
// however late it reads the reports.
[[noreturn]] void SaveForever(int firstNumber, int progressPipe) {
    for (int number = firstNumber;; ++number) {
        const bool queued = number % 2 == 0;
        if (queued ? !SerializationManager::SaveInBackground("Save", *RecordNumber(number)) || !SaveWriter::Finish(60)
                   : !SerializationManager::Save("Save", *RecordNumber(number)))
            _exit(2);
        const Clock::rep ended = Clock::now().time_since_epoch().count();
        if (write(progressPipe, &ended, sizeof ended) != sizeof ended) _exit(3);
    }
}

Clock::time_point NextReport(int progressPipe) {
    Clock::rep ended = 0;
    // Each report is one write smaller than a pipe's atomic size, so it is read whole.
    if (read(progressPipe, &ended, sizeof ended) != sizeof ended) return {};
    return Clock::time_point(Clock::duration(ended));
}

// Sleeps rather than spins until `moment`: on a machine with as many busy processes as
// cores, a parent spinning on the child's core would keep the child from saving at all.
void SleepUntil(Clock::time_point moment) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    const timespec until{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// How long this build takes to encode a record, and to save one whole (encode, write,
// flush, rename): the kills are timed from these, so an unoptimised build, whose encoding
// takes longer, still strikes inside the writes as often as an optimised one. The quickest
// of the runs, as other work on the machine only ever adds time to a run.
struct SaveTimes {
    Clock::duration encode = Clock::duration::max();
    Clock::duration save = Clock::duration::max();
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
        times.encode = std::min(times.encode, encoded - start);
        times.save = std::min(times.save, Clock::now() - encoded);
    }
    return times;
}

// The kind of filesystem `folder` is on, and whether a flush there costs nothing.
struct Filesystem {
    std::string name;
    bool flushIsFree = false;
};

Filesystem FilesystemOf(const fs::path& folder) {
    struct statfs status {};
    if (statfs(folder.c_str(), &status) != 0) return {"unknown", false};
    switch (status.f_type) {
        case TMPFS_MAGIC: return {"tmpfs", true};
        case RAMFS_MAGIC: return {"ramfs", true};
        case EXT4_SUPER_MAGIC: return {"ext2/3/4", false};
        case BTRFS_SUPER_MAGIC: return {"btrfs", false};
        case XFS_SUPER_MAGIC: return {"xfs", false};
        case OVERLAYFS_SUPER_MAGIC: return {"overlayfs", false};
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(status.f_type));
            return {hex, false};
        }
    }
}

TEST(SaveUnderKill, EveryKillLeavesAWholeSave) {
    testing::TempFolder data;
    engine::DataFolder::Set(data.path());
    const Filesystem filesystem = FilesystemOf(data.path());
    std::printf("The temporary folder %s is on %s.\n", data.path().c_str(), filesystem.name.c_str());
    RecordProperty("filesystem", filesystem.name);
    const SaveTimes times = MeasureSaveTimes();
    ASSERT_TRUE(SerializationManager::Save("Save", *RecordNumber(0)));
    std::mt19937 random(20261223);
    const int kKills = Kills();
    int lastNumber = 0;
    int kills = 0;
    int killedMidWrite = 0;
    int unreadable = 0;
    int older = 0;
    int leftover = 0;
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
        // Let a few saves finish, then strike at a random moment inside the next one: every
        // other kill anywhere in it, the others while its bytes go to disk. The child's
        // last save, timed between its last two reports, says how long one takes now, so
        // the aim follows a machine that other work slows down.
        const int savesFirst = std::uniform_int_distribution<int>(2, 4)(random);
        Clock::time_point previous{}, last{};
        for (int i = 0; i < savesFirst; ++i) {
            previous = std::exchange(last, NextReport(progress[0]));
            ASSERT_NE(last, Clock::time_point{}) << "the child stopped reporting its saves";
        }
        const auto oneSave = std::max(last - previous, Clock::duration(1));
        // The share of a save spent encoding, before any byte goes to disk.
        const double encodeShare = std::min(1.0, static_cast<double>(times.encode.count()) /
                                                     static_cast<double>(std::max(times.save, Clock::duration(1)).count()));
        const auto from = round % 2 == 0 ? Clock::duration::zero()
                                         : std::chrono::duration_cast<Clock::duration>(oneSave * encodeShare);
        const auto strike = last + from +
                            Clock::duration(std::uniform_int_distribution<Clock::rep>(
                                0, (oneSave - from).count())(random));
        SleepUntil(strike);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ++kills;
        // A temporary file lives from the start of a write to the rename that ends it; the
        // next start clears what a killed write left, and nothing may stay after that.
        const fs::path saves = SerializationManager::SavePath("Save").parent_path();
        if (RemoveStaleTemporaries(saves) + RemoveStaleTemporaries(SerializationManager::BackupFolder()) > 0)
            ++killedMidWrite;
        for (const fs::path& folder : {saves, SerializationManager::BackupFolder()})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().find(".tmp") != std::string::npos) ++leftover;

        const FileContent file = ReadWholeFile(SerializationManager::SavePath("Save"), 1 << 20);
        std::string error;
        const auto record = file.outcome == FileContent::Outcome::Read ? DecodeSaveData(file.bytes, &error) : nullptr;
        if (!record || !Consistent(*record)) {
            ++unreadable;
            ADD_FAILURE() << "after kill " << kills << ": " << (record ? "a save mixed from two writes" : error);
            continue;
        }
        if (static_cast<int>(record->CookieCount) < lastNumber) ++older;
        lastNumber = static_cast<int>(record->CookieCount);
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_EQ(unreadable, 0) << "saves that did not read whole after a kill";
    EXPECT_EQ(older, 0) << "saves older than the one before the kill";
    EXPECT_EQ(leftover, 0) << "temporary files left after the clean-up";
    EXPECT_GT(lastNumber, kKills / 2) << "the children saved too rarely for the kills to land inside saves";
    RecordProperty("kills", kills);
    RecordProperty("saves_survived", lastNumber);
    RecordProperty("killed_mid_write", killedMidWrite);
    RecordProperty("unreadable_saves", unreadable);
    RecordProperty("older_progress", older);
    RecordProperty("leftover_temporary_files", leftover);
    if (filesystem.flushIsFree) {
        std::printf("On %s a flush costs nothing and a write is over in microseconds: %d of %d kills landed while a "
                    "save was being written, by chance rather than by aim, so no share is asked for; the saves were "
                    "checked after every kill.\n",
                    filesystem.name.c_str(), killedMidWrite, kills);
    } else {
        EXPECT_GT(killedMidWrite, kKills / 10) << "too few kills landed while a save was being written";
    }
}

}  // namespace
}  // namespace bakehouse
