/*
 * Taps through the achievement and daily screens and checks their texts, payouts and claims
 * against the save record. The fixture builds both canvases on a scene with fake clocks, starts
 * the controllers in a set order and runs one frame, so a test begins with filled rows and the
 * first login counted. Time moves only through Advance, which steps the engine clock and then
 * updates the scene. The wall clock, the random source and SaveData::current() are shared by the
 * whole process, so the fixture resets that state before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "scene/achievement_canvas.hpp"
#include "scene/daily_canvas.hpp"
#include "scene/notification_banner.hpp"
#include "scene/statistics_rows.hpp"
#include "state/date_time.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

// 2026-12-23 20:00 UTC, already December 24 in the player's zone nine hours ahead.
double DecemberEvening() {
    // 20:00 UTC plus nine hours is 05:00 on December 24 for the player, so a mix-up of the UTC and
    // local day shows in the results.
    const DateTime at(2026, 12, 23, 20, 0, 0, DateTimeKind::Utc);
    return std::chrono::duration<double>(at - DateTime::UnixEpoch()).count();
}

// The two progress screens as the game builds them, started as the start-up starts them.
struct ProgressCanvases : ::testing::Test {
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(DecemberEvening(), 9 * 3600);
    engine::FakeEngineClock clock;
    // The scene holds on to the clock declared above it. Members are built in declaration order
    // and destroyed in reverse, so the clock outlives the scene only while it stays first.
    engine::Scene scene{clock};
    AchievementScreenUI* achievements = nullptr;
    EventScreenUI* daily = nullptr;
    engine::GameObject* logic = nullptr;

    ProgressCanvases() {
        // The reset comes before the fake clock and the seeded source are installed, so that it
        // cannot undo them. The fixed seed makes the draws repeat from run to run.
        engine::ResetProcessState();
        engine::Time::UseWallClock(wall);
        engine::Random::UseSource(std::make_shared<engine::SeededRandom>(3));
        // The statistics come with the game's logic; these screens show them.
        scene.AddRoot("UIMechanicsObject").AddComponent<StatisticElementController>();
        RegisterStatisticRowTemplate(scene);
        AddNotificationBanner(scene);
        achievements = &BuildAchievementCanvas(scene);
        daily = &BuildDailyCanvas(scene);
        scene.Begin();
        // Only the statistic controller was added by hand. The other components fetched from this
        // object must have been put there by the builders above, so both canvases are needed
        // before these lines.
        logic = scene.Find("UIMechanicsObject");
        logic->GetComponent<StatisticElementController>()->StartStatisticElementController();
        logic->GetComponent<AchievementElementController>()->StartAchievementController();
        logic->GetComponent<EventElementController>()->StartEventController();
        // The controllers are started before the first passes, because the passes work on the
        // tables and rows that starting prepares.
        logic->GetComponent<AchievementScreenUIMechanics>()->UpdateAchievements();
        logic->GetComponent<EventScreenUIMechanics>()->UpdateEvents();
        logic->GetComponent<EventScreenUIMechanics>()->UpdateLogin();
        Advance(0.1);
    }
    ~ProgressCanvases() override {
        // The destructor body runs before the members are destroyed, so the scene still exists
        // during this reset.
        engine::ResetProcessState();
    }
    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    // A finger's tap on the middle of the named object, then a frame.
    void Tap(std::string_view name) {
        engine::GameObject* target = scene.Find(name);
        // A fatal assertion leaves only this helper. The calling test goes on after a missing
        // name, with the name printed in the failure.
        ASSERT_NE(target, nullptr) << name;
        Tap(*target);
    }
    void Tap(const engine::GameObject& target) {
        testing::TapCentreOf(scene, target);
        Advance(0.1);
    }
    // The name must exist, since the result of Find is used unchecked. A hidden object is still
    // found, which is what lets a test expect false here.
    bool Shown(std::string_view name) const { return scene.Find(name)->activeInHierarchy(); }
};

TEST_F(ProgressCanvases, TheAchievementScreenOpensOnItsRowsAndItsTabsSwapThePages) {
    EXPECT_FALSE(achievements->IsScreenCanvasEnabled());
    achievements->ToggleCanvas();
    EXPECT_TRUE(achievements->IsScreenCanvasEnabled());
    const auto rows = scene.Find("AchievementContent")->GetComponentsInChildren<AchievementElementItemController>();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->AchievementName->text, "Master Baker I");
    EXPECT_EQ(rows[1]->AchievementButtonText->text, "+1000");

    Tap("StatisticsTab");
    EXPECT_TRUE(Shown("StatisticContent"));
    EXPECT_FALSE(Shown("AchievementContent"));
    const auto statistics = scene.Find("StatisticContent")->GetComponentsInChildren<StatisticElementItemController>();
    ASSERT_EQ(statistics.size(), 10u);
    EXPECT_EQ(statistics[6]->StatisticName->text, "Highest login streak");
    // The 1 is there without any tap: the login pass in the constructor has already counted the
    // first day.
    EXPECT_EQ(statistics[6]->StatisticProgressText->text, "1");

    Tap("AchievementsTab");
    EXPECT_TRUE(Shown("AchievementContent"));
    Tap("CloseButton");
    EXPECT_FALSE(achievements->IsScreenCanvasEnabled());
}

TEST_F(ProgressCanvases, ATapOnARowsButtonClaimsItsTier) {
    // A statistic of 1000 reaches the first tier, and the banner text changes at once, before the
    // screen is opened or a frame has run.
    AchievementScreenUIMechanics::UpdateStatisticsById(0, 1000, false);
    EXPECT_EQ(scene.Find("AchievementText")->GetComponent<engine::Text>()->text,
              "Congratulations! You unlocked an achievement!");
    achievements->ToggleCanvas();
    Advance(0.1);
    const auto rows = scene.Find("AchievementContent")->GetComponentsInChildren<AchievementElementItemController>();
    ASSERT_TRUE(rows[0]->GetButton->interactable);
    Tap(rows[0]->GetButton->gameObject());
    EXPECT_EQ(SaveData::current().CookieCount, 1000);
    // The row is reused for the next tier, so the pointer fetched before the tap stays good. The
    // statistic is kept at 1000, and 40.00% means a next target of 2500, as 1000 / 2500 = 0.4.
    EXPECT_EQ(rows[0]->AchievementName->text, "Cookie Clicker II");
    EXPECT_EQ(rows[0]->AchievementProgressText->text, "40.00%");
}

TEST_F(ProgressCanvases, TheDailyScreenPaysTheLoginRewardAndClaimsAnObjective) {
    daily->ToggleCanvas();
    // The countdown runs to midnight UTC: 24:00 less 20:00 is four hours. Counted to the player's
    // own midnight it would be nineteen.
    EXPECT_EQ(scene.Find("DailyTimer")->GetComponent<engine::Text>()->text, "04:00:00");
    EXPECT_EQ(daily->menuTexts[0]->text, "1");
    EXPECT_EQ(daily->menuTexts[2]->text, "6000");
    Tap("LoginDoughButton");
    EXPECT_EQ(SaveData::current().CookieDoughCount, 6000);
    Tap("LoginCookieButton");
    // The login reward is one choice a day. Once the dough is taken, the cookie button pays
    // nothing.
    EXPECT_EQ(SaveData::current().CookieCount, 0);

    // Which objectives are assigned depends on the draw, so the id of the first row is read from
    // the record instead of being written here.
    const int first = SaveData::current().eventsAssigned->at(0);
    EXPECT_FALSE(scene.Find("NotificationDot")->GetComponent<engine::Image>()->enabled);
    // The amount is far beyond the objective's target, so the objective is finished whichever one
    // was drawn.
    EventScreenUIMechanics::UpdateEventById(first, 1e9);
    Tap("ObjectivesTab");
    EXPECT_TRUE(scene.Find("NotificationDot")->GetComponent<engine::Image>()->enabled);
    const auto rows = scene.Find("DailyQuestContent")->GetComponentsInChildren<EventElementItemController>();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[0]->GetButton->interactable);
    Tap(rows[0]->GetButton->gameObject());
    // The count was still 0 before this tap, so 12000 is the objective's reward alone.
    EXPECT_EQ(SaveData::current().CookieCount, 12000);
    EXPECT_EQ(rows[0]->EventButtonText->text, "Complete!");
    EXPECT_FALSE(scene.Find("NotificationDot")->GetComponent<engine::Image>()->enabled);
}

}  // namespace
}  // namespace bakehouse
