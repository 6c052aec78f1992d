/*
 * Runs the whole application start and checks what the offline dialog and the music volume make of
 * the loaded record. SetUp adds a dialog and a sound component to the start-up scene and hands
 * both to ApplicationStart. A test then begins the scene and runs it for one second, so a saved
 * game has to be written before Begin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/offline_screen_ui.hpp"
#include "economy/offline_screen_ui_mechanics.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "services/game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "support/start_up_scene.hpp"

namespace bakehouse {
namespace {

// The start of a game saved an hour ago: the saved sound level and the offline credit
// come with the initialisation, before the game screen shows.
class OfflineStartUpTest : public testing::GameServicesScene {
protected:
    OfflineScreenUI* dialog = nullptr;
    MenuScreenUIMechanics* sound = nullptr;

    void SetUp() override {
        GameServicesScene::SetUp();
        // Sign-in is refused, so the start has to finish without a signed-in player.
        client->signInAnswer = testing::FakeGameServicesClient::SignInAnswer::Refuse;
        testing::StartUpScene objects(*scene);
        auto* start = scene->Find("ApplicationStart")->GetComponent<ApplicationStart>();

        engine::GameObject& offline = scene->AddRoot("OfflineCanvas");
        dialog = &offline.AddComponent<OfflineScreenUI>();
        auto& credits = offline.AddComponent<OfflineScreenUIMechanics>();
        dialog->offlineScreenUIMechanics = &credits;
        credits.offlineScreenUI = dialog;
        dialog->OfflineScreenCanvas = &offline.AddComponent<engine::Canvas>();
        dialog->OfflineScreenCanvas->enabled = false;
        for (int i = 0; i < 3; ++i)
            dialog->menuTexts.emplace_back(&offline.AddChild("Text" + std::to_string(i)).AddComponent<engine::Text>());

        engine::GameObject& menu = scene->AddRoot("Menu");
        sound = &menu.AddComponent<MenuScreenUIMechanics>();
        sound->BGMAudio = &menu.AddComponent<engine::AudioSource>();

        // Both fields are set before a test calls Begin, as the initialisation uses them.
        start->offlineScreenUI = dialog;
        start->menuScreenUIMechanics = sound;
    }
};

TEST_F(OfflineStartUpTest, AGameSavedAnHourAgoOpensOnTheOfflineDialogAtItsSavedSoundLevel) {
    SaveData saved;
    saved.IsNewUser = false;
    saved.CookiePerSecond = 100;
    saved.CookieDoughPerSecond = 2;
    saved.LastSavedTime = static_cast<int>(kWallStart) - 3600;
    saved.volume = 1;
    // Without a stored save the start would be that of a new game, and the checks below would mean
    // nothing.
    ASSERT_TRUE(SerializationManager::Save("Save", saved));

    scene->Begin();
    Run(1);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    EXPECT_TRUE(dialog->OfflineScreenCanvas->enabled);
    // A saved volume of 1 plays at 0.025; the new game in the next test plays at 0.05.
    EXPECT_FLOAT_EQ(sound->BGMAudio->volume(), 0.025f);
    const SaveData& record = SaveData::current();
    EXPECT_DOUBLE_EQ(record.CookieCount, 540000 + 1.5 * 100);  // the hour, plus the first second
    // The credit is worked out one second after the clock's start, so the period is 3600 + 1, and
    // 3601 x 1.5 x 100 = 540150 cookies.
    EXPECT_EQ(dialog->menuTexts[0]->text, "You were offline for 3601 seconds and gained : ");
    EXPECT_EQ(record.LastSavedTime, static_cast<int>(kWallStart) + 1);
}

TEST_F(OfflineStartUpTest, ANewGameStartsWithoutTheDialog) {
    // This test writes no save, so the record is a new user's; the start clears that flag without
    // opening the dialog.
    scene->Begin();
    Run(1);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    EXPECT_FALSE(dialog->OfflineScreenCanvas->enabled);
    EXPECT_FALSE(SaveData::current().IsNewUser);
    EXPECT_FLOAT_EQ(sound->BGMAudio->volume(), 0.05f);
}

}  // namespace
}  // namespace bakehouse
