// What a screen tells the player about the step they are about to take or have taken: the
// prestige's confirmation says what goes and what comes, a taken login reward says so.

#include <gtest/gtest.h>

#include <string>

#include "economy/prestige_screen_ui.hpp"
#include "engine/widgets.hpp"
#include "progress/event_screen_ui.hpp"
#include "state/save_data.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

using ScreenMessages = testing::PlayedScene;

std::string TextOf(const engine::Scene& scene, const char* name) {
    return scene.Find(name)->GetComponent<engine::Text>()->text;
}

TEST_F(ScreenMessages, ThePrestigeConfirmationSaysWhatGoesAndWhatComes) {
    auto& prestige = *scene->FindObjectOfType<PrestigeScreenUI>();
    prestige.ToggleCanvas();
    Step(0.2);
    EXPECT_EQ(TextOf(*scene, "PrestigeNote"), "The button wakes up once prestige would give you more chips.");

    // Lifetime cookies worth four chips, none held.
    (*SaveData::current().statisticElements)[1]->StatisticProgress = 4 * 4 * 111111111111.0;
    Step(0.2);
    EXPECT_EQ(TextOf(*scene, "PrestigeNote"), "Prestige now for 4 chips in all.") << "no longer the sleeping hint";
    Tap("PrestigeButton");
    EXPECT_EQ(TextOf(*scene, "PrestigeButtonText"), "Are you sure?");
    const std::string asked = TextOf(*scene, "PrestigeNote");
    EXPECT_EQ(asked,
              "You win 4 chips, a baking bonus of 0.8% for good. Your cookies, dough, level, bakers, upgrades, mixers "
              "and shares start over.");
    Step(0.5);
    EXPECT_EQ(TextOf(*scene, "PrestigeNote"), asked) << "the refresh keeps the question's answer";
}

TEST_F(ScreenMessages, ATakenLoginRewardSaysSoUntilTheNextOne) {
    auto& daily = *scene->FindObjectOfType<EventScreenUI>();
    daily.ToggleCanvasWithTab(0);
    Run(1.1);
    EXPECT_EQ(TextOf(*scene, "RewardHint"), "Take it as cookies or as dough");
    Tap("LoginDoughButton");
    EXPECT_EQ(TextOf(*scene, "RewardHint"), "Claimed as dough. The next reward comes tomorrow.");
    Run(1.1);
    EXPECT_EQ(TextOf(*scene, "RewardHint"), "Claimed as dough. The next reward comes tomorrow.");

    // A later start knows only that it was taken.
    ASSERT_TRUE(SaveData::current().LoginStreakClaimed);
    daily.LoginRewardHint->text = "Take it as cookies or as dough";
    daily.DisableButtons();
    EXPECT_EQ(TextOf(*scene, "RewardHint"), "Claimed today. The next reward comes tomorrow.");
    daily.EnableButtons();
    EXPECT_EQ(TextOf(*scene, "RewardHint"), "Take it as cookies or as dough") << "a new day's reward";
}

}  // namespace
}  // namespace bakehouse
