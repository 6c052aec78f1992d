// The whole scene as the launcher builds it, started as a new player who is not signed in:
// the achievement and daily screens have their rows and the first pass once the game runs.

#include <gtest/gtest.h>

#include "progress/achievement_element_item_controller.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "scene/build_scene.hpp"
#include "services/game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"

namespace bakehouse {
namespace {

class ProgressStartUpTest : public testing::GameServicesScene {
protected:

    void SetUp() override {
        GameServicesScene::SetUp();
        client->signInAnswer = testing::FakeGameServicesClient::SignInAnswer::Refuse;
        BuildScene(*scene);
        scene->Begin();
    }
    template <typename View>
    std::vector<View*> Rows(const char* content) const {
        return scene->Find(content)->GetComponentsInChildren<View>();
    }
};

TEST_F(ProgressStartUpTest, ANewGameHasItsRowsAndItsFirstDayOnceStarted) {
    Run(4);
    ASSERT_TRUE(ApplicationStart::isNotified);
    const auto achievements = Rows<AchievementElementItemController>("AchievementContent");
    ASSERT_EQ(achievements.size(), 3u);
    EXPECT_EQ(achievements[2]->AchievementName->text, "Gold Chips I");
    EXPECT_EQ(achievements[2]->AchievementProgressText->text, "0.00%");
    EXPECT_EQ(Rows<StatisticElementItemController>("StatisticContent").size(), 10u);
    const auto objectives = Rows<EventElementItemController>("DailyQuestContent");
    ASSERT_EQ(objectives.size(), 3u);
    EXPECT_EQ(objectives[0]->EventButtonText->text, "12000");
    EXPECT_EQ(SaveData::current().LoginStreak, 1);
    EXPECT_EQ(SaveData::current().DailyTime, "12/23/2026");
}

}  // namespace
}  // namespace bakehouse
