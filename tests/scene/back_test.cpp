// "Back" (Escape, a phone's back key) closes exactly the topmost screen or dialog, whatever
// lies under it: each stack a player can open is opened by taps, then one back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/offline_screen_ui.hpp"
#include "engine/back_event.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

// The canvases that a stack can hold, bottom to top as they are drawn.
const std::vector<std::string> kCanvases{"ShopCanvas",        "MenuCanvas",   "CookieMarketCanvas", "PrestigeCanvas",
                                         "AchievementCanvas", "DailyCanvas",  "InformationCanvas",  "SignInCanvas",
                                         "SettingsCanvas",    "OfflineCanvas"};

struct Stack {
    const char* story;
    std::vector<std::string> taps;       // from the main screen; "drop" drops a save on the window
    std::vector<std::string> open;       // the canvases open once the taps are done
    std::vector<std::string> afterBack;  // and after one back
    bool importWaitingAfter = false;
};

class BackTest : public testing::PlayedScene, public ::testing::WithParamInterface<Stack> {
protected:
    std::vector<std::string> ShownCanvases() const {
        std::vector<std::string> shown;
        for (const std::string& canvas : kCanvases)
            if (Shown(canvas)) shown.push_back(canvas);
        return shown;
    }
};

TEST_P(BackTest, ClosesOnlyTheTopmost) {
    const Stack& stack = GetParam();
    for (const std::string& tap : stack.taps) {
        if (tap == "welcome back") {
            scene->FindObjectOfType<OfflineScreenUI>()->OfflineScreenCanvas->enabled = true;
        } else if (tap == "drop") {
            const std::string text = EncodeSaveText(EncodeSaveData(SaveData()));
            scene->FindObjectOfType<SettingsScreenUIMechanics>()->OnDrop({std::nullopt, text});
        } else {
            Tap(tap);
        }
        Run(0.5);  // every clip plays to its end
    }
    ASSERT_EQ(ShownCanvases(), stack.open);
    engine::SendBack(*scene);
    Run(0.5);
    EXPECT_EQ(ShownCanvases(), stack.afterBack);
    EXPECT_EQ(scene->FindObjectOfType<SettingsScreenUIMechanics>()->IsImportWaiting(), stack.importWaitingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStack, BackTest,
    ::testing::Values(
        Stack{"MainScreen", {}, {}, {}},
        Stack{"Shop", {"ShopButton"}, {"ShopCanvas"}, {}},
        Stack{"Menu", {"MenuButton"}, {"MenuCanvas"}, {}},
        Stack{"Market", {"MenuButton", "MarketItem"}, {"MenuCanvas", "CookieMarketCanvas"}, {"MenuCanvas"}},
        Stack{"Prestige", {"MenuButton", "PrestigeItem"}, {"MenuCanvas", "PrestigeCanvas"}, {"MenuCanvas"}},
        Stack{"Achievements", {"MenuButton", "AchievementsItem"}, {"MenuCanvas", "AchievementCanvas"}, {"MenuCanvas"}},
        Stack{"Daily", {"MenuButton", "DailyItem"}, {"MenuCanvas", "DailyCanvas"}, {"MenuCanvas"}},
        Stack{"Information", {"MenuButton", "InformationItem"}, {"MenuCanvas", "InformationCanvas"}, {"MenuCanvas"}},
        Stack{"SignIn",
              {"MenuButton", "InformationItem", "OpenSignInButton"},
              {"MenuCanvas", "InformationCanvas", "SignInCanvas"},
              {"MenuCanvas", "InformationCanvas"}},
        Stack{"Settings",
              {"MenuButton", "InformationItem", "OpenSettingsButton"},
              {"MenuCanvas", "InformationCanvas", "SettingsCanvas"},
              {"MenuCanvas", "InformationCanvas"}},
        // The import's confirmation goes first; the settings page stays, its import forgotten.
        Stack{"ImportConfirmation",
              {"MenuButton", "InformationItem", "OpenSettingsButton", "drop"},
              {"MenuCanvas", "InformationCanvas", "SettingsCanvas"},
              {"MenuCanvas", "InformationCanvas", "SettingsCanvas"}},
        Stack{"WelcomeBack", {"welcome back"}, {"OfflineCanvas"}, {}},
        Stack{"WelcomeBackOverTheSettings",
              {"MenuButton", "InformationItem", "OpenSettingsButton", "welcome back"},
              {"MenuCanvas", "InformationCanvas", "SettingsCanvas", "OfflineCanvas"},
              {"MenuCanvas", "InformationCanvas", "SettingsCanvas"}},
        Stack{"WelcomeBackOverTheShop", {"ShopButton", "welcome back"}, {"ShopCanvas", "OfflineCanvas"}, {"ShopCanvas"}}),
    [](const ::testing::TestParamInfo<Stack>& param) { return std::string(param.param.story); });

using BackAfterBack = testing::PlayedScene;

// Back after back takes the stack down one screen at a time, to the main screen.
TEST_F(BackAfterBack, TakesTheStackDownOneScreenAtATime) {
    for (const char* tap : {"MenuButton", "InformationItem", "OpenSettingsButton"}) {
        Tap(tap);
        Run(0.5);
    }
    for (const char* closed : {"SettingsCanvas", "InformationCanvas", "MenuCanvas"}) {
        ASSERT_TRUE(Shown(closed));
        engine::SendBack(*scene);
        Run(0.5);
        EXPECT_FALSE(Shown(closed));
    }
    engine::SendBack(*scene);
    EXPECT_FALSE(Shown("MenuCanvas")) << "on the main screen, back does nothing";
}

}  // namespace
}  // namespace bakehouse
