/*
 * Drives the application's start against a fake game services client and a clock moved by Step()
 * and Run(), and checks which save record ends up in force and when it reaches the disk and the
 * cloud. A test first sets the sign-in answer, the answer delay, the local save or the cloud
 * bytes, then calls scene->Begin() and advances time to the moment of interest. Results are read
 * from the static ApplicationStart flags, SaveData::current(), the save file decoded afresh from
 * disk, and the requests the fake has counted. Most expectations hang on exact times, so a change
 * to the start's passes or to the five-second autosave beat moves many of them.
 */
#include "state/application_start.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "services/main_thread.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "support/sample_record.hpp"
#include "support/start_up_scene.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using RequestKind = FakeGameServicesClient::RequestKind;

// EndLinesTest polls for all of these, including lines a flow should not write, so an unexpected
// one shows up as an extra entry in the map it compares.
const std::vector<std::string> kEndLines{"SignInThePlayer() ended.", "LoadTheSaveFile() ended.",
                                         "LoadCloudSave() ended.",   "CompareSaveFiles() ended.",
                                         "InitializeGame() ended.",  "InitializeNotifications() ended."};

class ApplicationStartTest : public testing::GameServicesScene {
protected:
    std::unique_ptr<testing::StartUpScene> objects;

    void SetUp() override {
        GameServicesScene::SetUp();
        // StartUpScene is built on *scene, so the base set-up has to run first.
        objects = std::make_unique<testing::StartUpScene>(*scene);
    }

    // Seconds of engine time since the scene began, to the frame.
    double Now() const { return std::round(clock.Now() * 10) / 10; }

    // The marker comes back as CookieCount, which is how the tests tell one record from another.
    // The ASSERT leaves only this helper when it fails; the calling test goes on.
    void WriteLocalSave(double marker, double playTime) {
        auto record = testing::PlayedRecord(marker);
        record->playTimeLocal = playTime;
        ASSERT_TRUE(SerializationManager::Save("Save", *record));
    }
    // Sets the encoded bytes straight into the fake, so no open or commit is added to the counts
    // the tests check.
    void PutCloudRecord(double marker, double playTime) {
        auto record = testing::PlayedRecord(marker);
        record->playTimeLocal = playTime;
        client->cloudBytes = EncodeSaveData(*record);
    }
    // Decodes what is on disk, not the record in memory. Gives null when the file cannot be read,
    // for example before the first save, so a caller that dereferences the result relies on a save
    // having been made.
    std::shared_ptr<SaveData> LocalFile() const {
        const FileContent file = ReadWholeFile(SerializationManager::SavePath("Save"), 1 << 20);
        return file.outcome == FileContent::Outcome::Read ? DecodeSaveData(file.bytes) : nullptr;
    }
};

TEST_F(ApplicationStartTest, NotSignedInAndNoSaveStartsANewGameAtTheFirstLoadPass) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    scene->Begin();
    // Stops one frame short of the load pass at 1 s; the single Step below crosses it, which pins
    // the load to that very frame.
    Run(0.9);
    // True even though the sign-in was refused: the flag says that the sign-in step is over, not
    // that a player is signed in.
    EXPECT_TRUE(ApplicationStart::isSignIn);
    EXPECT_FALSE(ApplicationStart::isLoadingSaveFile);
    EXPECT_FALSE(objects->GameScreenShown());
    Step(0.1);
    EXPECT_TRUE(ApplicationStart::isLoadingSaveFile);
    EXPECT_TRUE(ApplicationStart::isFileCompareReady);  // in the same pass as the load
    EXPECT_TRUE(SameContent(SaveData::current(), SaveData{}));
    EXPECT_TRUE(SameContent(*LocalFile(), SaveData{}));
    EXPECT_TRUE(ApplicationStart::isApplicationStarted);
    EXPECT_TRUE(objects->GameScreenShown());
    EXPECT_EQ(client->Count(RequestKind::Open), 0);
}

// One starting situation for the choice between local and cloud save, with the expected winner.
struct CloudCase {
    const char* name;
    std::optional<double> localPlay;  // no local save when absent
    enum class Cloud { Record, Empty, Unreadable, OpenRefused, ReadFailed } cloud;
    // Reaches the fake only in the Record and ReadFailed cases, the two that put a cloud record.
    double cloudPlay;
    bool cloudWins;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const CloudCase& start, std::ostream* out) { *out << start.name; }

class CloudChoiceTest : public ApplicationStartTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(CloudChoiceTest, TheLongerPlayIsInForceAndTheStartGoesOn) {
    // The two markers differ from each other and from a new game's 0, so CookieCount alone tells
    // which record is in force.
    constexpr double kLocal = 111;
    constexpr double kCloud = 222;
    const CloudCase& start = GetParam();
    client->authenticated = true;
    if (start.localPlay) WriteLocalSave(kLocal, *start.localPlay);
    switch (start.cloud) {
        case CloudCase::Cloud::Record: PutCloudRecord(kCloud, start.cloudPlay); break;
        case CloudCase::Cloud::Empty: break;
        case CloudCase::Cloud::Unreadable: client->cloudBytes = std::vector<std::uint8_t>(64, 0x5a); break;
        case CloudCase::Cloud::OpenRefused: client->openFailure = RequestStatus::AuthenticationError; break;
        // The cloud record is the longer play here, 500 against 120, so it would win if its bytes
        // arrived; the timeout has to leave the local save in force.
        case CloudCase::Cloud::ReadFailed:
            PutCloudRecord(kCloud, start.cloudPlay);
            client->readFailure = RequestStatus::TimeoutError;
            break;
    }
    scene->Begin();
    Run(1);
    // Taken at 1 s, after the local load and before the comparison. The address is kept so that
    // the check below can tell the very same object from an equal copy.
    const SaveData* localRead = &SaveData::current();
    EXPECT_TRUE(ApplicationStart::isLoadingSaveFile);
    EXPECT_FALSE(ApplicationStart::isFileCompareReady);
    Run(3);
    EXPECT_TRUE(ApplicationStart::isFileCompareReady);
    EXPECT_TRUE(ApplicationStart::isApplicationStarted);
    EXPECT_TRUE(objects->GameScreenShown());

    // The cloud marker if the cloud should win, else the local one, else 0 for a new game. With
    // 300 s local against 250 s cloud this gives 111.
    const double expected = start.cloudWins ? kCloud : start.localPlay ? kLocal : 0;
    EXPECT_EQ(SaveData::current().CookieCount, expected);
    if (!start.cloudWins) {
        EXPECT_EQ(&SaveData::current(), localRead) << "the local record as read is back in force";
    }
    Run(1);  // the autosave at 5 s writes what is in force
    EXPECT_EQ(LocalFile()->CookieCount, expected);
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) + 5);
}

// The cloud has to be strictly longer to win: 120 against 120 stays local, 250 against 100 goes to
// the cloud. The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudChoiceTest,
    ::testing::Values(CloudCase{"EqualPlayGoesToTheLocalSave", 120, CloudCase::Cloud::Record, 120, false},
                      CloudCase{"LongerCloudPlayWins", 100, CloudCase::Cloud::Record, 250, true},
                      CloudCase{"LongerLocalPlayWins", 300, CloudCase::Cloud::Record, 250, false},
                      CloudCase{"NoLocalSaveAndACloudRecord", std::nullopt, CloudCase::Cloud::Record, 240, true},
                      CloudCase{"CloudEmpty", 120, CloudCase::Cloud::Empty, 0, false},
                      CloudCase{"CloudUnreadable", 120, CloudCase::Cloud::Unreadable, 0, false},
                      CloudCase{"OpenRefused", 120, CloudCase::Cloud::OpenRefused, 500, false},
                      CloudCase{"ReadFailed", 120, CloudCase::Cloud::ReadFailed, 500, false}),
    [](const ::testing::TestParamInfo<CloudCase>& test) { return std::string(test.param.name); });

// For one sign-in outcome, the engine time at which each end line is first seen in the log.
struct LogTimeline {
    bool signedIn;
    std::map<std::string, double> endedAt;  // lines not listed are never written
};

void PrintTo(const LogTimeline& flow, std::ostream* out) { *out << (flow.signedIn ? "signed in" : "not signed in"); }

class EndLinesTest : public ApplicationStartTest, public ::testing::WithParamInterface<LogTimeline> {};

TEST_P(EndLinesTest, EachRoutineLogsItsLineOnceAtItsFirstPassAfterItsEnd) {
    if (!GetParam().signedIn) client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    // The local play is the longer one, 60 against 30, so both flows end with the local record and
    // differ only in the steps they pass through.
    WriteLocalSave(1, 60);
    PutCloudRecord(2, 30);
    scene->Begin();
    std::map<std::string, double> seen;
    // Runs far beyond the last expected line at 4 s, so that a routine logging its line again
    // would raise the count checked at the end.
    while (Now() < 30) {
        Step(0.1);
        for (const std::string& line : kEndLines)
            if (log.Count(line) > 0 && !seen.contains(line)) seen[line] = Now();
    }
    // Comparing whole maps catches missing, extra and mistimed lines at once. The times can be
    // compared exactly because Now() rounds them to tenths.
    EXPECT_EQ(seen, GetParam().endedAt);
    for (const auto& [line, at] : GetParam().endedAt) EXPECT_EQ(log.Count(line), 1) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Flows, EndLinesTest,
    ::testing::Values(
        // sign-in answered at 0.1 s, cloud read at 1.2 s, record final at 2 s
        LogTimeline{true,
                    {{"SignInThePlayer() ended.", 1},
                     {"LoadCloudSave() ended.", 2},
                     {"LoadTheSaveFile() ended.", 3},
                     {"CompareSaveFiles() ended.", 3},
                     {"InitializeGame() ended.", 4},
                     {"InitializeNotifications() ended.", 4}}},
        // record final with the local load at 1 s
        LogTimeline{false,
                    {{"SignInThePlayer() ended.", 1},
                     {"LoadTheSaveFile() ended.", 2},
                     {"InitializeGame() ended.", 2},
                     {"InitializeNotifications() ended.", 2}}}),
    [](const ::testing::TestParamInfo<LogTimeline>& testCase) {
        return std::string(testCase.param.signedIn ? "SignedIn" : "NotSignedIn");
    });

TEST_F(ApplicationStartTest, AutosavesFallOnTheFiveSecondBeatsOnceTheRecordIsFinal) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    // The beat at 5 s passes before the sign-in is answered, so it must leave no file; the answer
    // at 6.5 s is taken up by the pass at 7 s.
    client->answerDelay = 6.5;  // the record is final at 7 s
    scene->Begin();
    std::vector<std::pair<double, int>> saves;  // when, and the stamp the file carries
    // Below any real stamp, so that the first file, stamped 0, still counts as a change.
    int lastStamp = -1;
    while (Now() < 21) {
        Step(0.1);
        // A save is noticed by its new stamp, in the frame that wrote it. The null check covers
        // the frames before the file exists.
        if (const auto file = LocalFile(); file && file->LastSavedTime != lastStamp) {
            lastStamp = file->LastSavedTime;
            saves.emplace_back(Now(), lastStamp);
        }
    }
    const int start = static_cast<int>(kWallStart);
    // The load at 7 s creates the file from the new game's record, stamped 0.
    EXPECT_EQ(saves, (std::vector<std::pair<double, int>>{{7, 0}, {10, start + 10}, {15, start + 15}, {20, start + 20}}));
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
}

TEST_F(ApplicationStartTest, WhileSignedInEachBeatAlsoCommitsToTheCloud) {
    WriteLocalSave(1, 60);
    client->authenticated = true;
    scene->Begin();
    Run(5);
    EXPECT_EQ(client->Count(RequestKind::Open), 2);  // the start-up's load, then the save at 5 s
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    // Each answer takes a frame: the open sent at 5 s leads to the read at 5.1 s, and that to the
    // commit at 5.2 s.
    Step(0.1);
    EXPECT_EQ(client->Count(RequestKind::Read), 2) << "what the cloud holds is read before it is written over";
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    Step(0.1);
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    const auto committed = DecodeSaveData(client->Last(RequestKind::Commit)->bytes);
    const int stamp = static_cast<int>(kWallStart) + 5;
    EXPECT_EQ(committed->LastSavedTime, stamp);
    EXPECT_EQ(committed->LastSavedTimeCloud, stamp);
    // The local file was written before the cloud stamp was set.
    EXPECT_EQ(LocalFile()->LastSavedTime, stamp);
    // A cloud stamp in the local file would mean that the record was stamped before the local
    // write, the reverse of the order kept here.
    EXPECT_EQ(LocalFile()->LastSavedTimeCloud, 0);
    // Up to 10.2 s, just enough for the beat at 10 s to go through its own open, read and commit.
    Run(5);
    EXPECT_EQ(client->Count(RequestKind::Commit), 2);

    client->SignOut();  // after a sign-out only the local save goes on
    // Covers the beats at 15 s and 20 s; the local stamp moves on to 20 while the commit count
    // stays at 2.
    Run(10);
    EXPECT_EQ(client->Count(RequestKind::Commit), 2);
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) + 20);
}

// The frame never waits on the disk: every flush and rename of the autosaves, and of the
// save on going to the background, is made off the main thread.
TEST_F(ApplicationStartTest, AutosavesAndTheBackgroundSaveFlushOnlyOffTheMainThread) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    scene->Begin();
    Run(1);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);  // the start-up's own save is behind
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    // Called from whichever thread makes the flush or rename, hence the lock around the shared
    // list.
    const auto note = [&] {
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
    };
    // The comma operator notes the thread first and then returns the real call's result, so the
    // files are still written and a failure is still reported.
    UseDurabilityCalls({[&](int fd, const std::filesystem::path&) { return note(), ::fsync(fd); },
                        [&](const std::filesystem::path& from, const std::filesystem::path& to) {
                            return note(), ::rename(from.c_str(), to.c_str());
                        }});
    // From 1 s to 12 s, which takes in the autosaves at 5 s and 10 s; the pause then adds the
    // third save.
    Run(11);
    scene->Pause(true);
    // The installed calls hold references to the local mutex and list, so they have to be taken
    // out before the test returns.
    UseDurabilityCalls({});
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) + 12) << "the background save is on disk";
    // Two autosaves and the background save, each a flush, a rename and a folder flush.
    EXPECT_GE(threads.size(), 9u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0);
}

TEST_F(ApplicationStartTest, SigningInLaterReadsTheCloudCopyBeforeTheFirstCommit) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    // A play time far above that of the new game, so the cloud record must win once it is read.
    PutCloudRecord(2, 9999);
    scene->Begin();
    Run(12);
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Accept;
    PlayServices::Instance()->SignIn({}, {}, SignInKind::ByPlayer);
    // Three frames, one each for the answers to the sign-in, the open and the read.
    Run(0.3);  // signed in, the cloud copy opened and read
    EXPECT_EQ(client->Count(RequestKind::Read), 1);
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    EXPECT_EQ(SaveData::current().CookieCount, 2) << "the longer play from the cloud is in force";
    Run(3);  // the autosave at 15 s commits it
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    // A commit of the new game's record would have left 0 here, losing the player's cloud
    // progress.
    EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->CookieCount, 2);
}

// A refused sign-in and one that throws must lead to the same offline start.
class FailedSignInTest : public ApplicationStartTest,
                         public ::testing::WithParamInterface<FakeGameServicesClient::SignInAnswer> {};

TEST_P(FailedSignInTest, StillLoadsTheLocalSaveAndStartsTheGame) {
    client->signInAnswer = GetParam();
    WriteLocalSave(5, 60);
    scene->Begin();
    Run(2);
    EXPECT_TRUE(ApplicationStart::isSignIn);
    EXPECT_TRUE(ApplicationStart::isApplicationStarted);
    EXPECT_EQ(SaveData::current().CookieCount, 5);
    EXPECT_EQ(client->Count(RequestKind::Open), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedSignInTest,
                         ::testing::Values(FakeGameServicesClient::SignInAnswer::Refuse,
                                           FakeGameServicesClient::SignInAnswer::Throw),
                         [](const ::testing::TestParamInfo<FakeGameServicesClient::SignInAnswer>& test) {
                             return test.param == FakeGameServicesClient::SignInAnswer::Refuse ? "Refused" : "Throwing";
                         });

TEST_F(ApplicationStartTest, QuittingSavesTheLastSecondsOnceTheRecordIsFinal) {
    client->authenticated = true;
    client->answerDelay = 3;  // signed in at 3 s, local load at 4 s, cloud read at 10 s, final at 11 s
    WriteLocalSave(1, 60);
    scene->Begin();
    Run(2.5);
    // Changes the record in memory at 2.5 s, before the local load at 4 s. Saving it on quitting
    // would overwrite the player's file with a record that was not loaded from it.
    SaveData::current().CookieCount = 50;
    scene->Quit();
    EXPECT_EQ(LocalFile()->CookieCount, 1) << "nothing is saved before the record in force is final";

    Run(10);
    ASSERT_TRUE(ApplicationStart::isFileCompareReady);
    SaveData::current().CookieCount = 60;
    scene->Quit();  // at 12.5 s, between two autosaves
    SaveWriter::WaitUntilWritten(60);  // as the launcher waits before the process ends
    EXPECT_EQ(LocalFile()->CookieCount, 60);
    // The stamp is in whole seconds, so 12.5 s is cut to 12.
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) + 12);
    EXPECT_EQ(PendingMainThreadCallbacks(), 1u) << "the cloud open is on its way";
    // The open is answered at 15.5 s and the read at 18.5 s; this run ends at 18.6 s, just after
    // the commit is sent.
    Run(6.1);  // the open, then the read before the commit, each answered in 3 s
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    EXPECT_EQ(DecodeSaveData(client->Last(RequestKind::Commit)->bytes)->CookieCount, 60);
}

TEST_F(ApplicationStartTest, AQuittingApplicationLetsTheCloudCommitFinish) {
    client->authenticated = true;
    scene->Begin();
    Run(3.5);
    SaveData::current().CookieCount = 80;
    scene->Quit();
    // True means that the open, read and commit started by quitting were all answered within the
    // frames allowed.
    EXPECT_TRUE(FinishMainThreadCallbacks(*scene, 8));
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->CookieCount, 80);

    client->answerDelay = 10;  // an answer that needs time the quitting frames do not have
    scene->Quit();
    EXPECT_FALSE(FinishMainThreadCallbacks(*scene, 8));
}

TEST_F(ApplicationStartTest, GoingToTheBackgroundSavesAtOnce) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    scene->Begin();
    Run(3.3);
    SaveData::current().CookieCount = 70;
    scene->Pause(true);
    // The file is read with no wait in between, so the save has to be on disk by the time
    // Pause(true) returns.
    EXPECT_EQ(LocalFile()->CookieCount, 70);
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) + 3);
}

// Going to the background (or quitting) in the second between the final record and the
// initialisation: the save keeps the stamp the record was read with, so the start's
// offline credit, still to come, pays the time before this start.
TEST_F(ApplicationStartTest, ASaveBeforeTheStartsOfflineCreditKeepsTheStampItWasReadWith) {
    client->authenticated = true;
    client->answerDelay = 3;  // the cloud step makes the record final a second before the initialisation
    // Built by hand because WriteLocalSave() sets no stamp; this one lies an hour, 3600 s, before
    // the start.
    auto record = testing::PlayedRecord(1);
    record->LastSavedTime = static_cast<int>(kWallStart) - 3600;
    ASSERT_TRUE(SerializationManager::Save("Save", *record));
    scene->Begin();
    // Stops in the very frame the record becomes final, since the state under test lasts only a
    // second. The limit of 300 frames, 30 s, turns a start that hangs into a failed assertion.
    for (int frame = 0; frame < 300 && !ApplicationStart::isFileCompareReady; ++frame) Step(0.1);
    ASSERT_TRUE(ApplicationStart::isFileCompareReady);
    ASSERT_FALSE(ApplicationStart::isApplicationStarted);
    SaveData::current().CookieCount = 90;
    scene->Pause(true);
    EXPECT_EQ(LocalFile()->CookieCount, 90) << "the play is saved";
    // A fresh stamp here would shrink the hour of absence to almost nothing before the offline
    // credit is worked out from it.
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart) - 3600);
    scene->Pause(false);
    Run(1);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    scene->Pause(true);
    EXPECT_EQ(LocalFile()->LastSavedTime, static_cast<int>(kWallStart + clock.Now())) << "stamped once started";
}

}  // namespace
}  // namespace bakehouse
