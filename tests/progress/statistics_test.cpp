/*
 * Checks how the ten statistics are built, fitted to a saved table, updated and displayed, and how
 * an update can announce an achievement. StatisticElementController fills the table in the current
 * SaveData and makes one row for each entry. UpdateStatisticsById then changes the record, carries
 * the value into a matching achievement and plays the banner and its sound when a tier is newly
 * reached. The tests start the controller before updating, except the one that shows an update
 * without a table being dropped.
 */
#include <gtest/gtest.h>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress_scene.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/record_tables.hpp"

namespace bakehouse {
namespace {

using testing::MakeStatisticRow;
using testing::Statistic;

// "Cookie Clicker", "Master Baker" and "Gold Chips" with their tier requirements.
std::vector<AchievementElementPtr> Achievements() {
    // One line for each achievement, its five tiers in rising order. The tests rely on these
    // numbers, such as 1000 for the first tier of id 0, and 5000 and 100000 for the first two of
    // id 1.
    const std::vector<double> requirements[] = {{1000, 2500, 10000, 20000, 50000},
                                                {5000, 100000, 500000, 5000000, 100000000},
                                                {7500, 200000, 1000000, 7500000, 2000000000}};
    std::vector<AchievementElementPtr> achievements;
    for (int id = 0; id < 3; ++id)
        achievements.push_back(std::make_shared<AchievementElement>(
            id, id, "", "", std::vector<Text>{"I", "II", "III", "IV", "V"}, requirements[id],
            std::vector<bool>(5, false), "0", std::vector<double>{1000, 10000, 100000, 1000000, 10000000}));
    return achievements;
}

// Builds just enough of a scene for the two components: the parent of the rows, the row prefab,
// the banner with its text and clip, and the sound. No achievements are put in the record, so a
// test that expects announcements adds them itself.
class StatisticsTest : public testing::FakeClockScene {
protected:
    StatisticElementController* controller = nullptr;
    AchievementScreenUIMechanics* mechanics = nullptr;
    engine::Text* bannerText = nullptr;
    engine::Animator* banner = nullptr;
    engine::AudioSource* bannerSound = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        scene->AddRoot("StatisticContent");
        scene->RegisterPrefab("Prefab/StatisticsPanel", MakeStatisticRow);
        scene->RegisterClip({"NotificationMove", 1.0, {}});
        engine::GameObject& notification = scene->AddRoot("GameNotification");
        banner = &notification.AddComponent<engine::Animator>();
        bannerText = &notification.AddChild("AchievementText").AddComponent<engine::Text>();
        bannerSound = &scene->AddRoot("Notification").AddComponent<engine::AudioSource>();
        engine::GameObject& logic = scene->AddRoot("UIMechanicsObject");
        controller = &logic.AddComponent<StatisticElementController>();
        mechanics = &logic.AddComponent<AchievementScreenUIMechanics>();
        // Begin comes last, when the named objects, the prefab and the clip are all in place for
        // the components to find.
        scene->Begin();
    }

    SaveData& record() { return SaveData::current(); }
    // Finds a row by its place under StatisticContent, not by its Id, so comparing the two also
    // proves the order of the rows.
    StatisticElementItemController& Row(std::size_t position) {
        const engine::GameObject& row = *scene->Find("StatisticContent")->children().at(position);
        return *row.GetComponent<StatisticElementItemController>();
    }
    // With setValue false the value is added to the statistic; with true it replaces it.
    static void Update(int id, double value, bool setValue = false) {
        AchievementScreenUIMechanics::UpdateStatisticsById(id, value, setValue);
    }
};

// Entry i holds 10 * (i + 1), so entry 0 has 10, entry 7 has 80 and entry 9 has 100. The name
// "old" lets a test see that names are taken from the defaults and not from the save.
std::vector<StatisticElementPtr> SavedStatistics(std::size_t count) {
    std::vector<StatisticElementPtr> saved;
    for (std::size_t i = 0; i < count; ++i)
        saved.push_back(std::make_shared<StatisticElement>(static_cast<int>(i), "old", 10.0 * static_cast<double>(i + 1)));
    return saved;
}

TEST_F(StatisticsTest, ANewGameListsTheTenStatisticsAtZeroInIdOrder) {
    controller->StartStatisticElementController();
    const char* names[] = {"Cookies clicked",      "Cookies made",          "Cookie dough made",
                           "Cookie dough baked",   "Cookie click power",    "Dough click power",
                           "Highest login streak", "Objectives completed",  "Profit made in market",
                           "Power-ups used"};
    ASSERT_EQ(record().statisticElements->size(), 10u);
    ASSERT_EQ(scene->Find("StatisticContent")->children().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(record().statisticElements->at(i)->StatisticName, names[i]);
        EXPECT_EQ(Row(i).Id, static_cast<int>(i));
        EXPECT_EQ(Row(i).StatisticName->text, names[i]);
        EXPECT_EQ(Row(i).StatisticProgressText->text, "0");
    }
    controller->StartStatisticElementController();
    EXPECT_EQ(scene->Find("StatisticContent")->children().size(), 10u) << "rows are built once";
}

TEST_F(StatisticsTest, ASavedTableIsFittedToTenAndKeepsItsProgress) {
    struct Case {
        std::size_t saved;
        double last;
    };
    // With 8 saved entries, positions 8 and 9 are added at zero, so the last reads 0. With 12, the
    // two beyond position 9 are dropped and the last keeps its 100.
    for (const Case c : {Case{8, 0}, Case{12, 100}}) {
        record().statisticElements = SavedStatistics(c.saved);
        // A fresh controller for each case, so that the start made for the first cannot influence
        // the second.
        scene->AddRoot("Other").AddComponent<StatisticElementController>().StartStatisticElementController();
        ASSERT_EQ(record().statisticElements->size(), 10u);
        EXPECT_EQ(Statistic(0), 10);
        EXPECT_EQ(Statistic(7), 80);
        EXPECT_EQ(Statistic(9), c.last);
        EXPECT_EQ(record().statisticElements->at(9)->StatisticName, "Power-ups used");
    }
}

TEST_F(StatisticsTest, AStatisticAwayFromItsPositionStartsOverAtZero) {
    auto saved = SavedStatistics(10);
    // Id 6 sits at position 4. The entry is replaced rather than moved, so its 9 is lost, while
    // its neighbour at position 5 keeps 60.
    saved[4] = std::make_shared<StatisticElement>(6, "Highest login streak", 9);
    record().statisticElements = saved;
    controller->StartStatisticElementController();
    EXPECT_EQ(record().statisticElements->at(4)->Id, 4);
    EXPECT_EQ(record().statisticElements->at(4)->StatisticName, "Cookie click power");
    EXPECT_EQ(Statistic(4), 0);
    EXPECT_EQ(Row(5).StatisticProgressText->text, "60");
}

TEST_F(StatisticsTest, UpdatesAddOrReplace) {
    controller->StartStatisticElementController();
    Update(1, 2.5);
    Update(1, 2.5);
    Update(4, 9, true);
    Update(4, 3, true);
    // A negative value is added like any other and the sum is not held at zero: 10 - 25 gives -15.
    Update(8, 10);
    Update(8, -25);
    EXPECT_EQ(Statistic(1), 5);
    EXPECT_EQ(Statistic(4), 3) << "click power follows the last tap, also downwards";
    EXPECT_EQ(Statistic(8), -15) << "a loss in the market lowers the profit";
}

TEST_F(StatisticsTest, AnUpdateBeforeTheTableExistsIsIgnored) {
    Update(0, 1);
    EXPECT_FALSE(record().statisticElements.has_value());
}

TEST_F(StatisticsTest, TheThousandthTapAnnouncesTheFirstTierOnce) {
    controller->StartStatisticElementController();
    record().achievementElements = Achievements();
    // Stops one short of the 1000 that the first tier asks for, so an announcement made too early
    // would show here.
    for (int tap = 0; tap < 999; ++tap) Update(0, 1);
    EXPECT_FALSE(AchievementScreenUI::isNotifying);
    EXPECT_EQ(bannerSound->playCount(), 0);

    Update(0, 1);
    const AchievementElement& clicker = *record().achievementElements->at(0);
    EXPECT_EQ(clicker.AchievementProgress, 1000);
    EXPECT_TRUE(AchievementScreenUI::isNotifying);
    EXPECT_EQ(bannerText->text, "Congratulations! You unlocked an achievement!");
    EXPECT_EQ(banner->lastPlayed(), "NotificationMove");
    EXPECT_EQ(bannerSound->playCount(), 1);
    EXPECT_TRUE(clicker.AchievementNotified->at(0));

    // At 1001 the tier is still reached and unclaimed; its AchievementNotified flag is what keeps
    // the banner from playing again.
    Update(0, 1);
    EXPECT_EQ(bannerSound->playCount(), 1);
}

TEST_F(StatisticsTest, OnlyTheFirstUnclaimedTierIsAnnounced) {
    controller->StartStatisticElementController();
    record().achievementElements = Achievements();
    AchievementElement& baker = *record().achievementElements->at(1);
    // 200000 passes 5000 and 100000 but not 500000. Only the first unclaimed tier is looked at, so
    // the second one stays silent until the first is claimed.
    Update(1, 200000);
    EXPECT_EQ(bannerSound->playCount(), 1) << "two tiers passed, told once";
    baker.AchievementClaimed->at(0) = true;
    // Any update makes the check run again, and 200001 is already past the second tier. No time
    // passes between the two announcements, so the second does not wait for the first banner to
    // end.
    Update(1, 1);
    EXPECT_EQ(bannerSound->playCount(), 2) << "the next tier right after the claim";
    EXPECT_TRUE(baker.AchievementNotified->at(1));

    // With every tier claimed there is no index to return, hence the -1 below. Progress goes on
    // adding up all the same: 200000 + 1 + 1e12, which a double holds exactly.
    baker.AchievementClaimed = std::vector<bool>(5, true);
    Update(1, 1e12);
    EXPECT_EQ(bannerSound->playCount(), 2);
    EXPECT_EQ(baker.AchievementProgress, 1e12 + 200001);
    EXPECT_EQ(AchievementScreenUIMechanics::GetFirstUnclaimedAchievementS(1), -1);
}

TEST_F(StatisticsTest, StatisticsWithoutAnAchievementNeverAnnounce) {
    controller->StartStatisticElementController();
    record().achievementElements = Achievements();
    // 1e15 is far above the highest requirement in the table, 2000000000, so the silence cannot
    // come from too small a value.
    Update(3, 1e15);
    Update(7, 1e15);
    EXPECT_EQ(bannerSound->playCount(), 0);
    EXPECT_FALSE(AchievementScreenUI::isNotifying);
}

TEST_F(StatisticsTest, TheDisplayShowsTheProgressOfEachStatistic) {
    controller->StartStatisticElementController();
    Update(1, 1234567.89);
    Update(6, 12, true);
    // Updates go to the record; this call brings the texts of the rows in line with it.
    mechanics->UpdateStatisticsDisplay();
    EXPECT_EQ(Row(1).StatisticProgressText->text, "1.234M");
    EXPECT_EQ(Row(6).StatisticProgressText->text, "12");
    EXPECT_EQ(Row(0).StatisticProgressText->text, "0");
}

}  // namespace
}  // namespace bakehouse
