/*
 * Checks how reaching a statistic, refreshing the list and pressing a row's button carry an
 * achievement through its five tiers. Each test starts a full ProgressScene, raises a statistic,
 * refreshes, and compares the row's widgets with the SaveData record. Claims, statistics and the
 * cookie count live in that process-wide record, so a test of a loaded save fills it in before
 * Start, which builds the rows and brings the stored table up to date.
 */
#include <gtest/gtest.h>

#include <vector>

#include "progress/achievement_screen_ui.hpp"
#include "progress_scene.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

class AchievementTest : public ::testing::Test {
protected:
    testing::ProgressScene game;

    // The statistic reaches `value`; the open screen's next refresh shows it.
    void Reach(int statistic, double value) {
        AchievementScreenUIMechanics::UpdateStatisticsById(statistic, value, true);
        game.achievementMechanics.UpdateAchievements();
    }
    void Start() { game.StartUp(); }
    AchievementElementItemController& Row(std::size_t position) { return game.AchievementRow(position); }
    // The press is dropped if the button is not interactable, so a test needs Reach first or must
    // enable the button by hand.
    void Press(std::size_t position) { testing::Press(*Row(position).GetButton); }
};

TEST_F(AchievementTest, RowsAreBuiltOnceInIdOrder) {
    Start();
    // Start has already run this once; a second run must leave three rows, not six.
    game.achievementController.StartAchievementController();
    const auto rows = game.achievementContent.GetComponentsInChildren<AchievementElementItemController>();
    ASSERT_EQ(rows.size(), 3u);
    const char* descriptions[] = {"Click the cookie", "Bake cookies", "Make cookie dough"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Position equals id here, which is why the other tests can use one number for both Row
        // and Reach.
        EXPECT_EQ(rows[i]->Id, static_cast<int>(i));
        EXPECT_EQ(rows[i]->AchievementDescription->text, descriptions[i]);
    }
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker I");
    EXPECT_EQ(Row(1).AchievementName->text, "Master Baker I");
    EXPECT_EQ(Row(2).AchievementButtonText->text, "+1000");
    EXPECT_EQ(Row(2).AchievementProgressText->text, "0.00%");
    EXPECT_FALSE(Row(0).GetButton->interactable);
    EXPECT_FALSE(AchievementScreenUI::IsNotifying());
}

TEST_F(AchievementTest, AThousandTapsClaimTierOneAndTheRowOffersTierTwo) {
    Start();
    // 1000 is exactly the first requirement, so a tier counts as reached on equality: 1000 / 1000
    // reads 100.00%.
    Reach(0, 1000);
    EXPECT_EQ(Row(0).AchievementProgressText->text, "100.00%");
    EXPECT_TRUE(Row(0).GetButton->interactable);
    EXPECT_TRUE(AchievementScreenUI::IsNotifying());

    Press(0);
    EXPECT_EQ(SaveData::current().CookieCount, 1000);
    EXPECT_EQ(game.claimSound.playCount(), 1);
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker II");
    EXPECT_EQ(Row(0).AchievementButtonText->text, "+10000");
    // No refresh runs between the press and these checks, so the claim itself redraws the row.
    // Tier two needs 2500, and 1000 / 2500 = 0.4.
    EXPECT_EQ(Row(0).AchievementProgressText->text, "40.00%");
    EXPECT_FLOAT_EQ(Row(0).AchievementProgress->value(), 0.4f);
    EXPECT_FALSE(Row(0).GetButton->interactable);
    EXPECT_FALSE(AchievementScreenUI::IsNotifying());
}

TEST_F(AchievementTest, OnePressClaimsOneTierWhenTwoAreReached) {
    Start();
    // 2500 meets both the first requirement (1000) and the second (2500). The first press may pay
    // only 1000, and the row then stands at 2500 / 2500 with its button and the notification still
    // on.
    Reach(0, 2500);
    Press(0);
    EXPECT_EQ(SaveData::current().CookieCount, 1000);
    EXPECT_EQ((*SaveData::current().achievementElements)[0]->AchievementClaimed,
              (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker II");
    EXPECT_EQ(Row(0).AchievementProgressText->text, "100.00%");
    EXPECT_TRUE(Row(0).GetButton->interactable);
    EXPECT_TRUE(AchievementScreenUI::IsNotifying());

    Press(0);
    EXPECT_EQ(SaveData::current().CookieCount, 11000);
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker III");
}

TEST_F(AchievementTest, AllFiveTiersClaimedReadComplete) {
    Start();
    // 50000 is the fifth requirement, so all the tiers are open at once and each press moves the
    // row on by one.
    Reach(0, 50000);
    for (int tier = 0; tier < 5; ++tier) Press(0);
    EXPECT_EQ(SaveData::current().CookieCount, 1000 + 10000 + 100000 + 1000000 + 10000000);
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker V");
    EXPECT_EQ(Row(0).AchievementButtonText->text, "Complete!");
    EXPECT_EQ(Row(0).AchievementProgressText->text, "100.00%");
    EXPECT_FALSE(Row(0).GetButton->interactable);

    Reach(0, 900000);
    // Goes straight to the handler, because Press would stop at the disabled button. The handler
    // itself has to refuse a sixth claim, leaving the total at 11111000.
    game.achievementMechanics.GetAchievement(0, Row(0));
    EXPECT_EQ(SaveData::current().CookieCount, 11111000);
    EXPECT_EQ(Row(0).AchievementButtonText->text, "Complete!");
    EXPECT_FALSE(Row(0).GetButton->interactable);
}

TEST_F(AchievementTest, APressOnATierNotReachedCreditsNothingAndDisablesTheButton) {
    Start();
    // One short of the 5000 that tier one needs: 4999 / 5000 = 99.98%.
    Reach(1, 4999);
    // A press that arrives before the next refresh disabled the button.
    Row(1).GetButton->interactable = true;
    Press(1);
    EXPECT_EQ(SaveData::current().CookieCount, 0);
    EXPECT_FALSE(Row(1).GetButton->interactable);
    EXPECT_EQ(Row(1).AchievementProgressText->text, "99.98%");
}

TEST_F(AchievementTest, GoldChipsFollowsDoughMadeAndPaysCookies) {
    Start();
    Reach(2, 7500);
    Press(2);
    EXPECT_EQ(SaveData::current().CookieCount, 1000);
    EXPECT_EQ(SaveData::current().CookieDoughCount, 0);
    EXPECT_EQ(Row(2).AchievementName->text, "Gold Chips II");
}

TEST_F(AchievementTest, ALoadedTableTakesTheCurrentTiersAndKeepsItsClaims) {
    // The stale record has requirements 1 to 5, rewards of 1 and two claims. The tiers must be
    // replaced and the claims kept.
    auto older = std::make_shared<AchievementElement>(
        0, 5, "Old name", "Old text", std::vector<Text>(5, "x"), std::vector<double>{1, 2, 3, 4, 5},
        std::vector<bool>{true, true, false, false, false}, "12%", std::vector<double>(5, 1));
    older->AchievementProgress = 3000;
    // Only three flags are stored; the two that are absent must come back as false.
    older->AchievementNotified = std::vector<bool>{true, true, true};
    // Id 7 does not belong in slot 1. All its claims are true, so any that leaked into the new
    // entry would show.
    auto misplaced = std::make_shared<AchievementElement>(
        7, 1, "Stray", "Stray", std::vector<Text>(5, "x"), std::vector<double>(5, 1),
        std::vector<bool>(5, true), "", std::vector<double>(5, 1));
    SaveData::current().achievementElements = std::vector<AchievementElementPtr>{older, misplaced};
    SaveData::current().statisticElements = StatisticElementController::InitializeDefaultArray();
    (*SaveData::current().statisticElements)[0]->StatisticProgress = 3000;

    Start();
    const auto& table = *SaveData::current().achievementElements;
    ASSERT_EQ(table.size(), 3u);
    // The pointers match: the stored element is updated in place, not replaced by a copy.
    EXPECT_EQ(table[0], older);
    EXPECT_EQ(older->AchievementBaseRequirement, (std::vector<double>{1000, 2500, 10000, 20000, 50000}));
    EXPECT_EQ(older->AchievementReward, (std::vector<double>{1000, 10000, 100000, 1000000, 10000000}));
    EXPECT_EQ(older->TiedStatistic, 0);
    EXPECT_EQ(older->AchievementClaimed, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(older->AchievementNotified, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(older->AchievementProgress, 3000);
    // The saved text stays as it was even after the start-up refresh, so the row's 30.00% does not
    // come from it.
    EXPECT_EQ(older->AchievementProgressText, "12%");
    EXPECT_EQ(table[1]->Id, 1);
    EXPECT_EQ(table[1]->AchievementClaimed, std::vector<bool>(5, false));
    EXPECT_EQ(table[2]->AchievementName, "Gold Chips");

    // Two claims put the row on tier three, which needs 10000: 3000 / 10000 = 30.00%.
    EXPECT_EQ(Row(0).AchievementName->text, "Cookie Clicker III");
    EXPECT_EQ(Row(0).AchievementButtonText->text, "+100000");
    EXPECT_EQ(Row(0).AchievementProgressText->text, "30.00%");
}

}  // namespace
}  // namespace bakehouse
