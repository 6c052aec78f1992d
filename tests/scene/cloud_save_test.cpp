// The save and its cloud copy in the whole game as the launcher builds it, with its
// production loop running on the fake clock and scripted game services: which record
// wins at start-up, a sign-in during play, a damaged save whose catalogues share an
// entry, and the sign-in screen and link as the player taps them.

#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "services/sign_in_link.hpp"
#include "services/sign_in_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/durable_file.hpp"
#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using RequestKind = FakeGameServicesClient::RequestKind;

constexpr const char* kSignedInQuestion = "You are logged in, log out?";

class CloudSaveGameTest : public testing::GameServicesScene {
protected:
    void StartGame() {
        BuildScene(*scene);
        scene->Begin();
        Run(4);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
        // A returning player is welcomed back first.
        if (On<engine::Canvas>("OfflineCanvas").enabled) Tap("CollectButton");
    }
    // Records told apart by their shares in the market, which nothing here changes
    // (cookies grow with production and offline earnings).
    static std::shared_ptr<SaveData> Record(double marker, double playTime) {
        auto record = testing::PlayedRecord(marker);
        record->NumberOfShare = marker;
        record->Level = 40 + marker;
        record->playTimeLocal = playTime;
        return record;
    }
    void WriteLocalSave(double marker, double playTime) {
        ASSERT_TRUE(SerializationManager::Save("Save", *Record(marker, playTime)));
    }
    void PutCloudRecord(double marker, double playTime) { client->cloudBytes = EncodeSaveData(*Record(marker, playTime)); }
    std::shared_ptr<SaveData> CloudRecord() const {
        return client->cloudBytes ? DecodeSaveData(*client->cloudBytes) : nullptr;
    }
    template <typename T>
    T& On(const char* name) const {
        engine::GameObject* object = scene->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<T>();
    }
    void Tap(const char* name) { testing::TapCentreOf(*scene, *scene->Find(name)); }
    std::string Text(const char* name) const { return scene->Find(name)->GetComponentsInChildren<engine::Text>().front()->text; }
};

struct StartChoice {
    const char* name;
    double cloudPlay;  // against a local play of 120 s
    bool cloudWins;
};

void PrintTo(const StartChoice& choice, std::ostream* out) { *out << choice.name; }

class StartChoiceTest : public CloudSaveGameTest, public ::testing::WithParamInterface<StartChoice> {};

// The cloud record is in force for most of a second before the comparison, while the
// production loop adds play time to it; the play times as read decide all the same.
TEST_P(StartChoiceTest, ThePlayTimesAsReadFromTheTwoFilesDecide) {
    client->authenticated = true;
    WriteLocalSave(1, 120);
    PutCloudRecord(2, GetParam().cloudPlay);
    StartGame();
    EXPECT_EQ(SaveData::current().NumberOfShare, GetParam().cloudWins ? 2 : 1);
    Run(1.2);  // the autosave at 5 s, and its commit
    EXPECT_EQ(CloudRecord()->NumberOfShare, GetParam().cloudWins ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartChoiceTest,
                         ::testing::Values(StartChoice{"EqualPlayGoesToTheLocalSave", 120, false},
                                           StartChoice{"ACloudCopyLessThanASecondShorterLoses", 119.5, false},
                                           StartChoice{"ACloudCopyLongerByAFractionWins", 120.25, true}),
                         [](const ::testing::TestParamInfo<StartChoice>& test) { return std::string(test.param.name); });

TEST_F(CloudSaveGameTest, ASignInDuringPlayKeepsTheLongerGameFromTheCloud) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    WriteLocalSave(1, 100);
    PutCloudRecord(2, 5000);  // played on another device
    StartGame();
    ASSERT_EQ(SaveData::current().NumberOfShare, 1);
    ASSERT_FALSE(client->IsAuthenticated());

    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Accept;
    On<SignInScreenUI>("SignInCanvas").ToggleCanvas();
    Run(0.5);
    Tap("SignInButton");
    Run(0.3);  // signed in; the cloud copy is opened and read before anything is committed
    EXPECT_TRUE(client->IsAuthenticated());
    EXPECT_EQ(client->Count(RequestKind::Read), 1);
    EXPECT_EQ(client->Count(RequestKind::Commit), 0);
    EXPECT_EQ(SaveData::current().NumberOfShare, 2);
    EXPECT_GE(SaveData::current().playTimeLocal, 5000);
    // The record from the cloud takes the default tables, as at start-up.
    ASSERT_EQ(SaveData::current().shopElements->size(), 15u);
    EXPECT_EQ((*SaveData::current().shopElements)[0]->Name, "Homebaked");
    EXPECT_EQ((*SaveData::current().upgradeElements)[0]->Name, "Finger");
    EXPECT_EQ(SaveData::current().managerElements->size(), 17u);
    EXPECT_EQ(SaveData::current().statisticElements->size(), 10u);
    Run(0.2);
    EXPECT_EQ(On<engine::Text>("LevelText").text, "Lv. 42") << "the main screen shows the game from the cloud";

    Run(5);
    ASSERT_GE(client->Count(RequestKind::Commit), 1);
    EXPECT_EQ(CloudRecord()->NumberOfShare, 2);
    EXPECT_EQ(SerializationManager::Load("Save")->NumberOfShare, 2);
    // The game it replaced is kept, and the banner says where, once.
    const auto kept = KeptGames::List(KeptGames::LocalFolder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testing::ReadSave(kept.front())->NumberOfShare, 1);
    // Banners wait for the main screen: the player closes the sign-in screen first.
    On<SignInScreenUI>("SignInCanvas").ToggleCanvas();
    Run(0.5);
    EXPECT_EQ(On<engine::Text>("AchievementText").text, "A game was replaced; the other is kept in saves/replaced.");
    EXPECT_EQ(KeptGames::TakeNotice(), "");
}

TEST_F(CloudSaveGameTest, ASignInDuringPlayKeepsTheLongerGameInPlayAndThenCommitsIt) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    WriteLocalSave(1, 900);
    PutCloudRecord(2, 50);
    StartGame();
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Accept;
    SaveData& inPlay = SaveData::current();
    inPlay.NumberOfShare = 70;  // play since the last autosave
    Tap("SignOutButton");     // the main screen's link signs in a signed-out player
    Run(0.3);
    EXPECT_EQ(client->Count(RequestKind::Read), 1);
    EXPECT_EQ(&SaveData::current(), &inPlay);
    EXPECT_EQ(SaveData::current().NumberOfShare, 70);
    Run(5);
    ASSERT_EQ(client->Count(RequestKind::Commit), 1);
    EXPECT_EQ(CloudRecord()->NumberOfShare, 70);
    // The cloud's shorter game it replaced is kept first.
    const auto kept = KeptGames::List(client->KeptGamesFolder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testing::ReadSave(kept.front())->NumberOfShare, 2);
}

// The quit's save is the last of the game: its cloud copy, committed once the saved game
// has opened and been read a frame or two later, holds the same game as the local file.
TEST_F(CloudSaveGameTest, WhatTheQuitSavesLocallyIsWhatItCommitsToTheCloud) {
    WriteLocalSave(1, 900);
    StartGame();
    SaveData& record = SaveData::current();
    (*record.shopElements)[0]->Level = 1;  // a baker with dough for hours
    record.CookieDoughCount = 1e9;
    Run(1.05);
    const int commits = client->Count(RequestKind::Commit);
    scene->Quit();
    Run(1);
    ASSERT_TRUE(SaveWriter::WaitUntilWritten(60));
    ASSERT_GT(client->Count(RequestKind::Commit), commits) << "the quit commits";
    const auto local = SerializationManager::Load("Save");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(CloudRecord()->playTimeLocal, local->playTimeLocal);
    EXPECT_EQ(CloudRecord()->CookieCount, local->CookieCount);
}

TEST_F(CloudSaveGameTest, CatalogueEntriesSharedByADamagedSaveAreMergedAsCopies) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    auto record = testing::PlayedRecord(3);  // its first producer is also its first upgrade
    ASSERT_EQ((*record->shopElements)[0], (*record->upgradeElements)[0]);
    ASSERT_TRUE(SerializationManager::Save("Save", *record));
    StartGame();
    const SaveData& game = SaveData::current();
    const ShopElement& producer = *(*game.shopElements)[0];
    const ShopElement& upgrade = *(*game.upgradeElements)[0];
    EXPECT_NE(&producer, &upgrade);
    EXPECT_EQ(producer.Name, "Homebaked");
    EXPECT_EQ(producer.StartingPrice, 100);
    EXPECT_EQ(producer.StartingProduce, 1);
    EXPECT_EQ(upgrade.Name, "Finger");
    EXPECT_EQ(producer.Level, 3);
    EXPECT_EQ(upgrade.Level, 3);
}

TEST_F(CloudSaveGameTest, TheSignInScreenAndTheLinkSayWhatAPressDoesAndADoublePressActsOnce) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    StartGame();
    Run(0.5);
    EXPECT_EQ(Text("SignOutButton"), SignInLink::SIGNED_OUT);
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Accept;
    client->answerDelay = 0.4;

    auto& screen = On<SignInScreenUI>("SignInCanvas");
    screen.ToggleCanvas();
    Run(0.5);
    EXPECT_NE(screen.signInText->text, kSignedInQuestion);
    EXPECT_EQ(Text("StayOfflineButton"), "Stay offline");
    Tap("SignInButton");
    Step(0.1);
    Tap("SignInButton");  // the second press of a double press
    EXPECT_FALSE(screen.signInButton->interactable);
    for (int frame = 0; frame < 20 && screen.signInText->text != kSignedInQuestion; ++frame) Step(0.1);
    ASSERT_EQ(screen.signInText->text, kSignedInQuestion);
    EXPECT_TRUE(client->IsAuthenticated());
    EXPECT_EQ(client->Count(RequestKind::Authenticate), 2) << "the start-up's and the one press";
    EXPECT_EQ(Text("StayOfflineButton"), "Stay logged in");
    Tap("SignInButton");
    EXPECT_EQ(client->Count(RequestKind::SignOut), 0) << "the button rests while the new question shows";
    Run(1);
    EXPECT_TRUE(screen.signInButton->interactable);

    Tap("StayOfflineButton");
    Run(1);
    EXPECT_TRUE(client->IsAuthenticated()) << "staying logged in keeps the player signed in";
    EXPECT_EQ(Text("SignOutButton"), SignInLink::SIGNED_IN);
    Tap("SignOutButton");
    EXPECT_EQ(client->Count(RequestKind::SignOut), 1);
    EXPECT_EQ(Text("SignOutButton"), SignInLink::SIGNED_OUT);
}

}  // namespace
}  // namespace bakehouse
