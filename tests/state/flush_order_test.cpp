// Every crash-safe replace makes its file last in the one order that survives a power cut:
// the new content is flushed under its temporary name, renamed over the old file, and the
// folder flushed after the rename. Watched through the calls the replace makes, for each
// writer of the game: the local save, its backup, and the cloud copy's two files. A flush
// that fails is reported as a failed write.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud_conflicts.hpp"
#include "services/local_game_services_client.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

struct Call {
    enum Kind { Flush, Rename } kind;
    fs::path path;  // flushed, or renamed to
    fs::path from;  // of a rename
};

// The calls as they happen (the save writer makes them on its own thread), passed on to the
// system's; one kind of call can be made to fail with EIO.
class CallTrace {
public:
    enum class Failing { None, FileFlush, FolderFlush, Rename };

    CallTrace() {
        UseDurabilityCalls({[this](int fd, const fs::path& path) {
                                if (Fails(fs::is_directory(path) ? Failing::FolderFlush : Failing::FileFlush)) return -1;
                                Note({Call::Flush, path, {}});
                                return ::fsync(fd);
                            },
                            [this](const fs::path& from, const fs::path& to) {
                                if (Fails(Failing::Rename)) return -1;
                                Note({Call::Rename, to, from});
                                return ::rename(from.c_str(), to.c_str());
                            }});
    }
    ~CallTrace() { UseDurabilityCalls({}); }
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;

    void Fail(Failing failing) { failing_ = failing; }
    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    bool Fails(Failing kind) {
        if (failing_ != kind) return false;
        errno = EIO;
        return true;
    }
    void Note(Call call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    Failing failing_ = Failing::None;
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// What is wrong with how `target` was last replaced, or nothing: its new content flushed
// under the name it was renamed from, before the rename, and its folder flushed after.
std::optional<std::string> OrderFault(const std::vector<Call>& calls, const fs::path& target) {
    std::optional<std::size_t> rename;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == Call::Rename && calls[i].path == target) rename = i;
    if (!rename) return "never renamed into place";
    const fs::path& temporary = calls[*rename].from;
    bool flushedBefore = false;
    for (std::size_t i = 0; i < *rename; ++i)
        flushedBefore = flushedBefore || (calls[i].kind == Call::Flush && calls[i].path == temporary);
    if (!flushedBefore) return "renamed before its content was flushed";
    for (std::size_t i = *rename + 1; i < calls.size(); ++i)
        if (calls[i].kind == Call::Flush && calls[i].path == target.parent_path()) return std::nullopt;
    return "its folder was not flushed after the rename";
}

// After a write made with Flush::Later: the file itself and then its folder flushed, after
// its last rename.
std::optional<std::string> LateFlushFault(const std::vector<Call>& calls, const fs::path& target) {
    std::optional<std::size_t> rename;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == Call::Rename && calls[i].path == target) rename = i;
    if (!rename) return "never renamed into place";
    std::optional<std::size_t> fileFlush;
    for (std::size_t i = *rename + 1; i < calls.size(); ++i) {
        if (calls[i].kind != Call::Flush) continue;
        if (calls[i].path == target && !fileFlush) fileFlush = i;
        if (fileFlush && calls[i].path == target.parent_path()) return std::nullopt;
    }
    return fileFlush ? "its folder was not flushed after the file" : "the file was not flushed after its rename";
}

class FlushOrderTest : public testing::SceneFixture {
protected:
    testing::TempFolder cloud;
    LocalGameServicesClient client{cloud.path()};
    SavedGameHandle game = std::make_shared<SavedGame>(SavedGame{"Dunkary", ""});

    void SetUp() override {
        SceneFixture::SetUp();
        scene->Begin();
        client.Activate({.enableSavedGames = true});
        client.Authenticate(SignInKind::ByPlayer, nullptr);
        Step(0);
        ASSERT_TRUE(client.IsAuthenticated());
    }

    fs::path CloudFile(std::string_view extension) const { return cloud.path() / ("Dunkary" + std::string(extension)); }
    fs::path Backup() const {
        for (const auto& entry : fs::directory_iterator(SerializationManager::BackupFolder()))
            if (entry.path().extension() == ".save") return entry.path();
        return {};
    }

    // Commits to the cloud copy and waits for the write and its answer.
    RequestStatus Commit(int number) {
        std::optional<RequestStatus> answer;
        client.CommitUpdate(game, {"save " + std::to_string(number), {}}, EncodeSaveData(*testing::PlayedRecord(number)),
                            [&](RequestStatus status, SavedGameHandle) { answer = status; });
        EXPECT_TRUE(SaveWriter::Finish(60));
        return answer.value_or(RequestStatus::InternalError);
    }
};

TEST_F(FlushOrderTest, TheLocalSaveAndItsBackupAreFlushedRenamedAndTheirFolderFlushed) {
    // Directly, and through the save writer as the autosave writes.
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "through the save writer" : "directly");
        CallTrace trace;
        if (queued) {
            ASSERT_TRUE(SerializationManager::SaveInBackground("Save", *testing::PlayedRecord(2)));
            ASSERT_TRUE(SaveWriter::Finish(60));
        } else {
            ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
        }
        const std::vector<Call> calls = trace.calls();
        EXPECT_EQ(OrderFault(calls, SerializationManager::SavePath("Save")), std::nullopt) << "the save";
        if (!queued) {
            EXPECT_EQ(OrderFault(calls, Backup()), std::nullopt) << "the hour's backup";
        }
    }
}

TEST_F(FlushOrderTest, TheCloudCopysTwoFilesAreFlushedRenamedAndTheirFolderFlushedWhenAFlushIsDue) {
    CallTrace trace;
    ASSERT_EQ(Commit(1), RequestStatus::Success);  // the first commit of the run flushes
    for (const std::string_view extension : {kDescriptionExtension, kSavedGameExtension})
        EXPECT_EQ(OrderFault(trace.calls(), CloudFile(extension)), std::nullopt) << extension;

    // Within the minute, the copy is renamed without waiting on the disk, and made last
    // once the game leaves: by the next commit, or when the process waits for its writes.
    CallTrace later;
    client.CommitUpdate(game, {"save 2", {}}, EncodeSaveData(*testing::PlayedRecord(2)), nullptr);
    ASSERT_TRUE(SaveWriter::WaitUntilWritten(60));
    EXPECT_NE(OrderFault(later.calls(), CloudFile(kSavedGameExtension)), std::nullopt);
    ASSERT_TRUE(SaveWriter::Finish(60));
    for (const std::string_view extension : {kDescriptionExtension, kSavedGameExtension})
        EXPECT_EQ(LateFlushFault(later.calls(), CloudFile(extension)), std::nullopt) << extension;

    CallTrace leaving;
    SaveWriter::FlushSoon();
    ASSERT_EQ(Commit(3), RequestStatus::Success);
    for (const std::string_view extension : {kDescriptionExtension, kSavedGameExtension})
        EXPECT_EQ(OrderFault(leaving.calls(), CloudFile(extension)), std::nullopt) << "after leaving: " << extension;
}

TEST_F(FlushOrderTest, AFailedFlushOrRenameIsAFailedWriteAndKeepsTheOldContent) {
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
    ASSERT_EQ(Commit(1), RequestStatus::Success);
    const struct {
        CallTrace::Failing failing;
        const char* reason;
    } cases[] = {
        {CallTrace::Failing::FileFlush, "cannot flush "},
        {CallTrace::Failing::Rename, "cannot replace "},
        {CallTrace::Failing::FolderFlush, "cannot flush folder "},
    };
    int number = 2;
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.reason);
        // A run of failures is told once, until a save succeeds: each case starts from one.
        ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(1)));
        CallTrace trace;
        trace.Fail(failure.failing);
        const auto failedWith = [&](const char* start) {
            for (const auto& entry : log.entries())
                if (entry.line.starts_with(start) && entry.line.find(failure.reason) != std::string::npos) return true;
            return false;
        };

        EXPECT_FALSE(SerializationManager::Save("Save", *testing::PlayedRecord(number)));
        ASSERT_TRUE(SerializationManager::SaveInBackground("Save", *testing::PlayedRecord(number)));
        ASSERT_TRUE(SaveWriter::Finish(60));
        EXPECT_TRUE(failedWith("The game could not be saved: "));
        // The folder may hold the new name already; a failed rename leaves the old save.
        if (failure.failing != CallTrace::Failing::FolderFlush) {
            EXPECT_EQ(testing::ReadSave(SerializationManager::SavePath("Save"))->CookieCount,
                      testing::PlayedRecord(1)->CookieCount);
        }

        SaveWriter::FlushSoon();
        EXPECT_EQ(Commit(number), RequestStatus::InternalError);
        EXPECT_TRUE(failedWith("Game services: cannot commit \"Dunkary\": "));
        ++number;
    }
}

}  // namespace
}  // namespace bakehouse
