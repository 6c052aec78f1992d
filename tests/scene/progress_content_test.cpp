/*
 * Checks the statistic rows and the achievement banner on a small scene, without the full screens
 * around them. The fixture registers the row template and adds the banner before the scene begins;
 * each test then adds what else it needs, calls Begin itself and steps the fake clock. The banner
 * test fills the shared save record by hand, because no controller is there to do it.
 */
#include <gtest/gtest.h>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/platform.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "scene/notification_banner.hpp"
#include "scene/statistics_rows.hpp"
#include "scene/ui.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

class ProgressContentTest : public testing::FakeClockScene {
protected:

    void SetUp() override {
        // The base set-up goes first, as the next lines already use its scene.
        FakeClockScene::SetUp();
        RegisterStatisticRowTemplate(*scene);
        AddNotificationBanner(*scene);
    }
    void Run(double seconds) {
        // The cast drops a partial frame: Run(1) makes 60 steps, while anything under a sixtieth
        // of a second makes none.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            clock.Advance(1.0 / 60);
            scene->Update();
        }
    }
};

TEST_F(ProgressContentTest, StatisticRowsShowNameAndValueInTheList) {
    engine::GameObject& canvas = ui::AddCanvas(*scene, "AchievementCanvas", 10);
    // The padding is cleared so that a row can span the whole list, which is why the width
    // expected below is the list's own 508.
    ui::AddList(canvas, "StatisticList", "StatisticContent", {0, 0}, {508, 700}).padding = 0;
    auto& controller = scene->AddRoot("UIMechanicsObject").AddComponent<StatisticElementController>();
    scene->Begin();
    controller.StartStatisticElementController();
    scene->Update();
    const auto rows = scene->Find("StatisticContent")->GetComponentsInChildren<StatisticElementItemController>();
    ASSERT_EQ(rows.size(), 10u);
    for (StatisticElementItemController* row : rows) {
        ASSERT_TRUE(row->StatisticName && row->StatisticProgressText);
        const engine::Rect rect = row->gameObject().WorldRect();
        EXPECT_FLOAT_EQ(rect.height, kStatisticRowHeight);
        EXPECT_FLOAT_EQ(rect.width, 508);
    }
    EXPECT_EQ(rows[7]->StatisticName->text, "Objectives completed");
}

TEST_F(ProgressContentTest, TheBannerSlidesIntoViewAnnouncesAndLeaves) {
    scene->Begin();
    engine::GameObject* banner = scene->Find("GameNotification");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(scene->FindClip("NotificationMove"), nullptr);
    const engine::Vec2 half{scene->screenSize().x / 2, scene->screenSize().y / 2};
    // World coordinates have their origin in the middle of the screen, so the edges lie at plus
    // and minus half. Touching an edge counts as outside: with half.x at 50, a rectangle at x =
    // -80 and 30 wide ends at -50 and is out of sight.
    const auto outOfSight = [&half](const engine::Rect& r) {
        return r.x >= half.x || r.x + r.width <= -half.x || r.y >= half.y || r.y + r.height <= -half.y;
    };
    EXPECT_TRUE(outOfSight(banner->WorldRect())) << "out of sight until announced";

    SaveData& record = SaveData::current();
    record.statisticElements = StatisticElementController::InitializeDefaultArray();
    // The statistic set to 1 below meets the first of the values 1 to 5, so a single update is
    // enough to unlock a tier.
    record.achievementElements = std::vector<AchievementElementPtr>{std::make_shared<AchievementElement>(
        0, 0, "Cookie Clicker", "", std::vector<Text>(5), std::vector<double>{1, 2, 3, 4, 5},
        std::vector<bool>(5, false), "0", std::vector<double>(5))};
    AchievementScreenUIMechanics::UpdateStatisticsById(0, 1, false);

    EXPECT_EQ(scene->Find("AchievementText")->GetComponent<engine::Text>()->text,
              "Congratulations! You unlocked an achievement!");
    EXPECT_EQ(scene->Find("Notification")->GetComponent<engine::AudioSource>()->playCount(), 1);
    // One second gives the slide time to finish before the position is measured.
    Run(1);
    const engine::Rect shown = banner->WorldRect();
    EXPECT_LE(shown.y + shown.height, half.y);
    EXPECT_GE(shown.x, -half.x);
    EXPECT_LE(shown.x + shown.width, half.x);
    // The extra second covers the way out after the time on show.
    Run(kNotificationShownSeconds + 1);
    EXPECT_TRUE(outOfSight(banner->WorldRect()));
}

}  // namespace
}  // namespace bakehouse
