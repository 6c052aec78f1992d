/*
 * Runs ApplicationStart for a player without a save and checks the outcome in the log, in the rows
 * built on the screens and in the saved record. The test wires the component by hand to the
 * controllers and mechanics of the scene, then lets sixty frames pass before it looks at anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress_scene.hpp"
#include "services/game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

// A new player who is not signed in: the start-up builds the tables and makes the first
// notification pass, in that order, once the record is final.
TEST(ProgressStartUpTest, ANewGameStartsWithItsTablesAndTheFirstNotificationPass) {
    testing::ProgressScene game;
    testing::TempFolder data;
    engine::DataFolder::Set(data.path());
    engine::Log::Capture log;
    auto client = std::make_shared<testing::FakeGameServicesClient>();
    client->signInAnswer = testing::FakeGameServicesClient::SignInAnswer::Refuse;
    GameServices::UseClient(client);
    // Six draws are scripted, and the set that stays in the record is made of the last three: 3, 4
    // and 5.
    game.ScriptDraws({0, 1, 2, 3, 4, 5});

    auto& start = game.scene.AddRoot("ApplicationStart").AddComponent<ApplicationStart>();
    start.achievementElementController = &game.achievementController;
    start.eventElementController = &game.eventController;
    start.achievementScreenUIMechanics = &game.achievementMechanics;
    start.eventScreenUIMechanics = &game.eventMechanics;
    // ApplicationStart gets no pointer to this controller here, so the test starts the statistics
    // table itself, before the first frame.
    game.statisticController.StartStatisticElementController();
    for (int frame = 0; frame < 60; ++frame) game.Advance(0.1);

    EXPECT_EQ(log.Count("InitializeNotifications() ended."), 1);
    EXPECT_EQ(game.achievementContent.GetComponentsInChildren<AchievementElementItemController>().size(), 3u);
    EXPECT_EQ(game.AchievementRow(0).AchievementName->text, "Cookie Clicker I");
    EXPECT_EQ(game.dailyQuestContent.GetComponentsInChildren<EventElementItemController>().size(), 3u);
    const SaveData& record = SaveData::current();
    EXPECT_EQ(record.eventsAssigned, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(record.DailyTime, "12/23/2026");
    EXPECT_EQ(record.LoginStreak, 1);
    EXPECT_EQ(record.LoginStreakReward, 6000);
    EXPECT_FALSE(AchievementScreenUI::IsNotifying());
    // The client was installed through a static call and could otherwise reach later tests in the
    // process. The checks above are EXPECT, not ASSERT, so a failed one does not return before
    // this line.
    GameServices::UseClient(nullptr);
}

}  // namespace
}  // namespace bakehouse
