// The cloud commit never writes over another device's game unread: what is there is read
// first, and when someone else wrote it, the longer game wins and the other is kept.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/play_services.hpp"
#include "services/save_manager.hpp"
#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "support/case_name.hpp"
#include "support/game_services_scene.hpp"
#include "support/kept_games.hpp"
#include "support/sample_record.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using RequestKind = FakeGameServicesClient::RequestKind;

// A game told apart by `taps` (a counter play only raises) with `playTime` of play.
std::shared_ptr<SaveData> Game(double taps, double playTime) {
    auto record = testing::PlayedRecord(taps);
    record->playTimeLocal = playTime;
    return record;
}

class CloudCommitTest : public testing::GameServicesScene {
protected:
    SaveManager* manager = nullptr;
    std::vector<RequestStatus> saves;

    void SetUp() override {
        GameServicesScene::SetUp();
        client->authenticated = true;
        scene->AddRoot("PlayServices").AddComponent<PlayServices>().enabledSaveGame = true;
        manager = &scene->AddRoot("SaveManager").AddComponent<SaveManager>();
        manager->onSave = [this](RequestStatus status) { saves.push_back(status); };
        scene->Begin();
    }

    // One autosave's cloud commit, to its end.
    void Commit() {
        manager->SaveToCloud();
        Run(1);
    }
};

struct CommitCase {
    const char* what;
    std::optional<std::vector<std::uint8_t>> cloud;  // what another device left there
    bool committed;                                  // the game in play was written
    double playTimeInForce;
    std::vector<double> kept;  // play times of the kept games, newest first
};

void PrintTo(const CommitCase& commit, std::ostream* out) { *out << commit.what; }

class CommitOverTest : public CloudCommitTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitOverTest, TheLongerGameWinsAndTheOtherIsKept) {
    const CommitCase& commit = GetParam();
    SaveData::current(Game(10, 100));
    client->cloudBytes = commit.cloud;
    Commit();
    EXPECT_EQ(client->Count(RequestKind::Commit), commit.committed ? 1 : 0);
    EXPECT_EQ(SaveData::current().playTimeLocal, commit.playTimeInForce);
    EXPECT_EQ(testing::KeptPlayTimes(KeptGames::LocalFolder()), commit.kept);
    EXPECT_EQ(saves, std::vector<RequestStatus>{RequestStatus::Success});
    if (commit.committed) {
        EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->playTimeLocal, 100);
    }
}

const std::vector<std::uint8_t> kTruncated = [] {
    auto bytes = EncodeSaveData(*Game(3, 500));
    bytes.resize(bytes.size() / 2);
    return bytes;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, CommitOverTest,
    ::testing::Values(
        CommitCase{"nothing there yet", std::nullopt, true, 100, {}},
        CommitCase{"another device's longer game", EncodeSaveData(*Game(5, 900)), false, 900, {100}},
        CommitCase{"another device's shorter game", EncodeSaveData(*Game(50, 30)), true, 100, {30}},
        CommitCase{"an earlier point of the game in play", EncodeSaveData(*Game(5, 30)), true, 100, {}},
        CommitCase{"a truncated copy", kTruncated, true, 100, {-1}}),
    [](const ::testing::TestParamInfo<CommitCase>& test) { return testing::CaseName(test.index, test.param.what); });

TEST_F(CloudCommitTest, WhatThisRunWroteIsWrittenOverWithoutKeepingIt) {
    SaveData::current(Game(10, 100));
    Commit();
    SaveData::current().playTimeLocal = 200;
    SaveData::current().CookieCount = 1;  // spent: the commit cannot tell this game apart by its counters
    Commit();
    EXPECT_EQ(client->Count(RequestKind::Commit), 2);
    EXPECT_EQ(DecodeSaveData(*client->cloudBytes)->playTimeLocal, 200);
    EXPECT_TRUE(KeptGames::List(KeptGames::LocalFolder()).empty());
}

TEST_F(CloudCommitTest, NothingIsWrittenOverWhatCannotBeReadOrKept) {
    SaveData::current(Game(10, 100));
    const std::vector<std::uint8_t> other = EncodeSaveData(*Game(50, 30));
    client->cloudBytes = other;
    client->readFailure = RequestStatus::InternalError;
    Commit();
    EXPECT_EQ(client->Count(RequestKind::Commit), 0) << "unread";

    client->readFailure.reset();
    std::filesystem::create_directories(KeptGames::LocalFolder().parent_path());
    ASSERT_TRUE(ReplaceFileDurably(KeptGames::LocalFolder(), {}));  // a file where the kept games go
    Commit();
    EXPECT_EQ(client->Count(RequestKind::Commit), 0) << "not kept";
    EXPECT_EQ(*client->cloudBytes, other);
    EXPECT_EQ(saves, (std::vector<RequestStatus>{RequestStatus::InternalError, RequestStatus::InternalError}));
}

}  // namespace
}  // namespace bakehouse
