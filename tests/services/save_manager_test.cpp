/*
 * Exercises the save manager: how the record in play becomes a payload and comes back, and how
 * saves to and loads from the cloud proceed and end. A fake client counts the requests, holds the
 * cloud's bytes and fails on demand. Answers arrive on later frames, so a save passes through
 * open, read and commit frame by frame and ends in onSave, while a load stops after the read and
 * ends in onLoad. The record in force and the flag for the start-up's cloud step are static state,
 * which the tests set and inspect directly.
 */
#include "services/save_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "services/play_services.hpp"
#include "state/application_start.hpp"
#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "support/case_name.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "support/kept_games.hpp"
#include "support/sample_record.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using testing::TappedGame;
using RequestKind = FakeGameServicesClient::RequestKind;

// A missing file fails the test by name. Its empty result alone would go unnoticed, since an empty
// payload is also one without a record.
std::vector<std::uint8_t> VectorBytes(const char* name) {
    std::ifstream in(std::filesystem::path(BAKEHOUSE_TEST_DATA_DIR) / "nrbf-vectors" / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

class SaveManagerTest : public testing::GameServicesScene {
protected:
    SaveManager* manager = nullptr;
    // Statuses are collected in the order they are heard, so a test can check that each request
    // was answered exactly once as well as how.
    std::vector<RequestStatus> saves;
    std::vector<RequestStatus> loads;

    void SetUp() override {
        GameServicesScene::SetUp();
        // Signed in from the start, so that the tests here can go straight to saving and loading.
        client->authenticated = true;
        scene->AddRoot("PlayServices").AddComponent<PlayServices>().enabledSaveGame = true;
        manager = &scene->AddRoot("SaveManager").AddComponent<SaveManager>();
        manager->onSave = [this](RequestStatus status) { saves.push_back(status); };
        manager->onLoad = [this](RequestStatus status) { loads.push_back(status); };
        scene->Begin();
    }

    // One autosave's cloud commit, to its end.
    void CommitOnce() {
        manager->SaveToCloud();
        Run(1);
    }
};

TEST_F(SaveManagerTest, APayloadRestoresTheRecordInEveryMember) {
    const auto played = testing::PlayedRecord(4242);
    SaveData::current(played);
    const std::vector<std::uint8_t> payload = SaveManager::SerializeState();
    // Drops the played record, so that the match below can come only from the payload.
    SaveData::ResetCurrent();
    SaveManager::DeserializeState(payload);
    // The restored record is a new object. The test still holds the old one, so its address cannot
    // have been reused.
    EXPECT_NE(&SaveData::current(), played.get());
    EXPECT_TRUE(SameContent(SaveData::current(), *played));
    EXPECT_TRUE(ApplicationStart::isCloudFileReady);
}

TEST_F(SaveManagerTest, ZeroBytesLeftInTheBufferAfterThePayloadAreIgnored) {
    SaveData::current(testing::PlayedRecord(7));
    std::vector<std::uint8_t> payload = SaveManager::SerializeState();
    payload.resize(payload.size() + 4096, 0);
    SaveData::ResetCurrent();
    SaveManager::DeserializeState(payload);
    // Compares with a second record built from the same number, which relies on PlayedRecord
    // giving the same content each time.
    EXPECT_TRUE(SameContent(SaveData::current(), *testing::PlayedRecord(7)));
}

TEST_F(SaveManagerTest, APayloadWithoutARecordLeavesTheRecordInForce) {
    // Half of a valid encoding: it starts like a record but breaks off before its end.
    const std::vector<std::uint8_t> truncated = [] {
        auto bytes = EncodeSaveData(*testing::PlayedRecord(1));
        bytes.resize(bytes.size() / 2);
        return bytes;
    }();
    const std::vector<std::vector<std::uint8_t>> payloads{
        {}, {0, 0, 0, 0}, truncated, VectorBytes("tvarney-primitives-class.nrbf")};
    for (const auto& payload : payloads) {
        // Cleared in each round, so that every payload has to end the cloud step by itself and
        // cannot pass on the flag left by the one before.
        ApplicationStart::isCloudFileReady = false;
        // The address is compared, not the content: a payload without a record must not even swap
        // in an equal or empty one.
        SaveData* inForce = &SaveData::current();
        SaveManager::DeserializeState(payload);
        EXPECT_EQ(&SaveData::current(), inForce);
        EXPECT_TRUE(ApplicationStart::isCloudFileReady);
    }
}

TEST_F(SaveManagerTest, SaveToCloudCommitsTheRecordAsItStandsWhenTheSavedGameIsOpenAndRead) {
    // With local time five hours behind UTC, the 10:04:05 AM expected in the description stands
    // for 15:04:05 UTC.
    wall->SetLocalOffset(-5 * 3600);
    SaveData::current().CookieCount = 1;
    // The requests go out one frame apart: the open at once, the read after the first update, the
    // commit after the second. The result is heard after the third.
    manager->SaveToCloud();
    EXPECT_EQ(client->Count(RequestKind::Open), 1);
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    scene->Update();
    EXPECT_EQ(client->Count(RequestKind::Read), 1) << "what is there is read before it is written over";
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    SaveData::current().CookieCount = 2;  // play goes on while the saved game opens and reads
    scene->Update();
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    const auto* commit = client->Last(RequestKind::Commit);
    EXPECT_EQ(commit->name, "Dunkary");
    EXPECT_EQ(commit->description, "Last save : 12/23/2026 10:04:05 AM");
    // The count is 2 and not the 1 that stood when the save was asked for: the record is encoded
    // when the commit goes out.
    EXPECT_EQ(DecodeSaveData(commit->bytes)->CookieCount, 2);
    EXPECT_TRUE(saves.empty());
    scene->Update();
    EXPECT_EQ(saves, std::vector<RequestStatus>{RequestStatus::Success});
}

TEST_F(SaveManagerTest, AFailedCloudSaveChangesNothingAndIsHeard) {
    client->openFailure = RequestStatus::TimeoutError;
    manager->SaveToCloud();
    scene->Update();
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    EXPECT_EQ(saves, std::vector<RequestStatus>{RequestStatus::TimeoutError});

    // The open has to succeed again, or the second save would never reach the commit that is meant
    // to fail.
    client->openFailure.reset();
    client->commitFailure = RequestStatus::InternalError;
    manager->SaveToCloud();
    Run(1);
    EXPECT_EQ(saves, (std::vector<RequestStatus>{RequestStatus::TimeoutError, RequestStatus::InternalError}));
    EXPECT_FALSE(client->cloudBytes);
    EXPECT_FALSE(ApplicationStart::isCloudFileReady);  // saving has nothing to do with the start-up's cloud step
}

TEST_F(SaveManagerTest, LoadFromCloudPutsTheCloudRecordInForce) {
    client->cloudBytes = EncodeSaveData(*testing::PlayedRecord(250));
    manager->LoadFromCloud();
    scene->Update();
    // After the first update only the open has been answered and the read is under way. The cloud
    // step stays unfinished until the bytes have arrived and the record is in force.
    EXPECT_FALSE(ApplicationStart::isCloudFileReady);
    EXPECT_EQ(client->Count(RequestKind::Read), 1);
    scene->Update();
    EXPECT_TRUE(ApplicationStart::isCloudFileReady);
    EXPECT_EQ(SaveData::current().CookieCount, 250);
    EXPECT_EQ(loads, std::vector<RequestStatus>{RequestStatus::Success});
}

// One way for a load to bring no record. Each ends the start-up's cloud step all the same, as the
// start would otherwise go on waiting for it.
struct FailedLoadCase {
    const char* what;
    std::optional<RequestStatus> openFailure;
    std::optional<RequestStatus> readFailure;
    // Set in the two failing cases, so that a game is there to be loaded and only the failure
    // keeps it from coming into force. Without bytes, the load answers Success and changes
    // nothing.
    bool hasBytes;
    RequestStatus heard;
};

// GoogleTest finds this overload through the type's namespace and prints the case's words in place
// of its raw bytes.
void PrintTo(const FailedLoadCase& load, std::ostream* out) { *out << load.what; }

class FailedLoadTest : public SaveManagerTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, KeepsTheRecordInForceAndEndsTheCloudStep) {
    const FailedLoadCase& load = GetParam();
    client->openFailure = load.openFailure;
    client->readFailure = load.readFailure;
    if (load.hasBytes) client->cloudBytes = EncodeSaveData(*testing::PlayedRecord(250));
    SaveData* inForce = &SaveData::current();
    manager->LoadFromCloud();
    Run(1);
    EXPECT_TRUE(ApplicationStart::isCloudFileReady);
    EXPECT_EQ(&SaveData::current(), inForce);
    EXPECT_EQ(loads, std::vector<RequestStatus>{load.heard});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLoadTest,
    ::testing::Values(FailedLoadCase{"open refused", RequestStatus::AuthenticationError, std::nullopt, true,
                                     RequestStatus::AuthenticationError},
                      FailedLoadCase{"read failed", std::nullopt, RequestStatus::InternalError, true,
                                     RequestStatus::InternalError},
                      FailedLoadCase{"never written", std::nullopt, std::nullopt, false, RequestStatus::Success}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& test) {
        // GoogleTest does not accept spaces in test names, so "open refused" becomes
        // "open_refused".
        std::string name = test.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The cloud commit never writes over another device's game unread: what is there is read
// first, and when someone else wrote it, the longer game wins and the other is kept.
struct CommitCase {
    const char* what;
    std::optional<std::vector<std::uint8_t>> cloud;  // what another device left there
    bool committed;                                  // the game in play was written
    double playTimeInForce;
    // A kept file that cannot be decoded is listed as -1.
    std::vector<double> kept;  // play times of the kept games, newest first
};

void PrintTo(const CommitCase& commit, std::ostream* out) { *out << commit.what; }

class CommitOverTest : public SaveManagerTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitOverTest, TheLongerGameWinsAndTheOtherIsKept) {
    const CommitCase& commit = GetParam();
    // The game in play has count 10 and play time 100; the cases are to be read against these
    // numbers.
    SaveData::current(TappedGame(10, 100));
    client->cloudBytes = commit.cloud;
    CommitOnce();
    EXPECT_EQ(client->Count(RequestKind::Commit), commit.committed ? 1 : 0);
    EXPECT_EQ(SaveData::current().playTimeLocal, commit.playTimeInForce);
    EXPECT_EQ(testing::KeptPlayTimes(KeptGames::LocalFolder()), commit.kept);
    // Success is heard even when nothing was committed: taking over the longer cloud game is also
    // a proper end of a save.
    EXPECT_EQ(saves, std::vector<RequestStatus>{RequestStatus::Success});
    if (commit.committed) {
        EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->playTimeLocal, 100);
    }
}

// Its play time of 500 would beat the 100 of the game in play if it could be read. Being cut in
// half, it cannot win, but its bytes are still kept before they are written over.
const std::vector<std::uint8_t> kTruncated = [] {
    auto bytes = EncodeSaveData(*TappedGame(3, 500));
    bytes.resize(bytes.size() / 2);
    return bytes;
}();

// Play time decides the winner, and the count tells whether the loser is a game of its own.
// Against 10 and 100, the cloud's 5 and 900 wins, so 100 is kept. 50 and 30 loses, but its higher
// count is not contained in ours, so 30 is kept. 5 and 30 is lower in both, an earlier point of
// the same game, and nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommitOverTest,
    ::testing::Values(
        CommitCase{"nothing there yet", std::nullopt, true, 100, {}},
        CommitCase{"another device's longer game", EncodeSaveData(*TappedGame(5, 900)), false, 900, {100}},
        CommitCase{"another device's shorter game", EncodeSaveData(*TappedGame(50, 30)), true, 100, {30}},
        CommitCase{"an earlier point of the game in play", EncodeSaveData(*TappedGame(5, 30)), true, 100, {}},
        CommitCase{"a truncated copy", kTruncated, true, 100, {-1}}),
    [](const ::testing::TestParamInfo<CommitCase>& test) { return testing::CaseName(test.index, test.param.what); });

TEST_F(SaveManagerTest, WhatThisRunWroteIsWrittenOverWithoutKeepingIt) {
    SaveData::current(TappedGame(10, 100));
    CommitOnce();
    SaveData::current().playTimeLocal = 200;
    SaveData::current().CookieCount = 1;  // spent: the commit cannot tell this game apart by its counters
    // The cloud now holds the first commit's bytes. They have to be recognised as this run's own
    // writing, since comparing the counters would take them for another game and keep a copy.
    CommitOnce();
    EXPECT_EQ(client->Count(RequestKind::Commit), 2);
    EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->playTimeLocal, 200);
    EXPECT_TRUE(KeptGames::List(KeptGames::LocalFolder()).empty());
}

TEST_F(SaveManagerTest, NothingIsWrittenOverWhatCannotBeReadOrKept) {
    SaveData::current(TappedGame(10, 100));
    // Shorter than the game in play but with a higher count, so it has to be kept before anything
    // may be written over it.
    const std::vector<std::uint8_t> other = EncodeSaveData(*TappedGame(50, 30));
    client->cloudBytes = other;
    client->readFailure = RequestStatus::InternalError;
    CommitOnce();
    EXPECT_EQ(client->Count(RequestKind::Commit), 0) << "unread";

    // The second attempt must get past the read, so that it is the keeping that stops it.
    client->readFailure.reset();
    // The file below needs its parent folder, which may not exist yet as nothing has been kept so
    // far.
    std::filesystem::create_directories(KeptGames::LocalFolder().parent_path());
    ASSERT_TRUE(ReplaceFileDurably(KeptGames::LocalFolder(), {}));  // a file where the kept games go
    CommitOnce();
    // The count runs over both attempts, so zero here means that neither of them committed.
    EXPECT_EQ(client->Count(RequestKind::Commit), 0) << "not kept";
    EXPECT_EQ(*client->cloudBytes, other);
    EXPECT_EQ(saves, (std::vector<RequestStatus>{RequestStatus::InternalError, RequestStatus::InternalError}));
}

}  // namespace
}  // namespace bakehouse
