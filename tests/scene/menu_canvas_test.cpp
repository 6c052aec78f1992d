/*
 * Plays the menu of the built scene with taps and reads the outcome from the canvases, the sound
 * sources and the save record. The tests lean on timing: a screen that slides stays shown until
 * its clip ends, so a wait of 0.3 seconds stands between a tap and a check of the final state. The
 * offline test also ends the process state and starts the game again on the same data folder and
 * wall clock.
 */
#include "scene/menu_canvas.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ad_manager.hpp"
#include "economy/offline_screen_ui.hpp"
#include "engine/clock.hpp"
#include "scene/build_scene.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/shop_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

using MenuScene = testing::PlayedScene;

TEST_F(MenuScene, EveryItemOpensItsScreenAndItsCloseButtonClosesItThroughTheMenu) {
    Tap("MenuButton");
    ASSERT_TRUE(Shown("MenuCanvas"));
    struct Item {
        const char* tile;
        const char* canvas;
    };
    for (const Item& item : {Item{"MarketItem", "CookieMarketCanvas"}, Item{"PrestigeItem", "PrestigeCanvas"},
                             Item{"AchievementsItem", "AchievementCanvas"}, Item{"DailyItem", "DailyCanvas"},
                             Item{"InformationItem", "InformationCanvas"}}) {
        Tap(item.tile);
        EXPECT_TRUE(Shown(item.canvas)) << item.canvas;
        Run(0.3);
        TapClose(item.canvas);
        // The close tap only starts the clip; the canvas goes off when the clip ends, within the
        // next 0.3 seconds.
        EXPECT_TRUE(Shown(item.canvas)) << item.canvas << " slides out first";
        Run(0.3);
        EXPECT_FALSE(Shown(item.canvas)) << item.canvas;
        // The item is idle again: one tap reopens the screen.
        Tap(item.tile);
        EXPECT_TRUE(Shown(item.canvas)) << item.canvas;
        Run(0.3);
        TapClose(item.canvas);
        // The screen must be gone before the next turn of the loop, which taps another tile of the
        // menu beneath it.
        Run(0.3);
    }
    EXPECT_TRUE(Shown("MenuCanvas"));
}

TEST_F(MenuScene, TheInformationPageLeadsToTheSignInScreen) {
    Tap("MenuButton");
    Tap("InformationItem");
    Run(0.3);
    Tap("OpenSignInButton");
    ASSERT_TRUE(Shown("SignInCanvas"));
    Run(1);
    EXPECT_FALSE(scene->Find("SignInText")->GetComponent<engine::Text>()->text.empty());
    Tap("StayOfflineButton");
    EXPECT_FALSE(Shown("SignInCanvas"));
    EXPECT_TRUE(Shown("InformationCanvas"));
}

TEST_F(MenuScene, TheMenuAndTheShopTakeTurns) {
    Tap("MenuButton");
    Tap("MarketItem");
    Run(0.3);
    TapClose("CookieMarketCanvas");
    Run(0.3);
    Tap("ShopButton");
    EXPECT_TRUE(Shown("ShopCanvas"));
    // The menu needs this wait to slide away, whereas the shop below is gone as soon as the menu
    // button is tapped.
    Run(0.3);
    EXPECT_FALSE(Shown("MenuCanvas"));
    Tap("MenuButton");
    EXPECT_FALSE(Shown("ShopCanvas"));
    EXPECT_TRUE(Shown("MenuCanvas"));
}

TEST_F(MenuScene, TheSoundTileStepsTheLevelOfEverySource) {
    Tap("MenuButton");
    auto* sound = scene->FindObjectOfType<MenuScreenUIMechanics>();
    EXPECT_FLOAT_EQ(sound->OpenAudio->volume(), 0.75f);
    Tap("SoundItem");
    EXPECT_EQ(SaveData::current().volume, 0);
    EXPECT_FLOAT_EQ(sound->CookieAudio->volume(), 0);
    EXPECT_TRUE(scene->Find("volume_mute")->GetComponent<engine::Image>()->enabled);
    // The first tap muted the sources; two more bring them to full level.
    Tap("SoundItem");
    Tap("SoundItem");
    EXPECT_FLOAT_EQ(sound->OpenAudio->volume(), 1);
    // Each source has a full loudness of its own: the music stands at 0.05 where the opening sound
    // stands at 1.
    EXPECT_FLOAT_EQ(sound->BGMAudio->volume(), 0.05f);
}

TEST_F(MenuScene, TheBonusButtonStartsAFifteenMinuteBonus) {
    Run(5);  // the first offer pass shows the bonus button
    Tap("AdTimedPowerUpPanel");
    EXPECT_NE(SaveData::current().PowerUp, 4);
    EXPECT_TRUE(std::string(scene->Find("AdTimedPowerUpText")->GetComponent<engine::Text>()->text).ends_with("\nx2 Bonus: 15:00"));
}

TEST_F(MenuScene, AStartAnHourAfterTheLastSaveShowsTheOfflineDialogAndDoublesOnce) {
    // The last save before the game closed, with the rates of the last production pass.
    SaveData saved = SaveData::current();
    saved.CookiePerSecond = 100;
    saved.CookieDoughPerSecond = 2;
    saved.LastSavedTime = static_cast<int>(wall->UtcNowSeconds());
    // The old scene is destroyed before the record is written, so no later pass of it can save
    // over that record.
    scene = std::make_unique<engine::Scene>(clock);
    ASSERT_TRUE(SerializationManager::Save("Save", saved));
    // An hour passes before the next start.
    engine::ResetProcessState();
    // Set again after the reset, so that the new start reads this save and measures the hour on
    // the clock that stamped it.
    engine::DataFolder::Set(dataFolder.path());
    engine::Time::UseWallClock(wall);
    // Nothing is built into the new scene yet, so this moves only the time.
    Step(3600);
    StartTheGame();

    ASSERT_TRUE(Shown("OfflineCanvas"));
    const SaveData& record = SaveData::current();
    // 1.5 times 100 cookies times 3600 seconds is 540000; each second of start-up adds 150.
    EXPECT_GE(record.LastOfflineCookie, 540000);  // the hour, and the seconds of start-up
    // Only the first digits are compared: up to six seconds of start-up give at most 540900, which
    // still begins with 540.
    EXPECT_EQ(scene->Find("OfflineGainedText")->GetComponent<engine::Text>()->text.substr(0, 4), "+540");
    const double cookies = record.CookieCount;
    Tap("OfflineDoubleButton");
    Tap("OfflineDoubleButton");
    // The double adds half of the credit, 270000 for a credit of 540000, and the second tap adds
    // nothing.
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies + record.LastOfflineCookie / 2);
    Tap("CollectButton");
    EXPECT_FALSE(Shown("OfflineCanvas"));
}

}  // namespace
}  // namespace bakehouse
