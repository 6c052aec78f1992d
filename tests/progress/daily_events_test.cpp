/*
 * Checks the daily objectives in a full scene: three ids are drawn for each UTC date, only those
 * advance, and a finished one can be claimed. Most tests script the draws before StartUp, because
 * a new game draws once while the table is built and again when the first refresh finds no stored
 * date. Progress then goes in through UpdateEventById, and UpdateEvents brings it to the rows. The
 * set, its date and the table are all kept in SaveData, and the fake wall clock decides which day
 * it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/event_element_controller.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress_scene.hpp"
#include "state/save_data.hpp"
#include "support/record_tables.hpp"

namespace bakehouse {
namespace {

using testing::Utc;

class DailyEventsTest : public ::testing::Test {
protected:
    testing::ProgressScene game;

    // The objectives page is shown, so its rows are refreshed.
    void ShowObjectives() { game.dailyScreen.ShowTab(1); }
    // The position is a place among the rows shown, not an objective's id; game.Event takes the
    // id.
    EventElementItemController& Row(std::size_t position) { return game.EventRow(position); }
    static std::vector<int> Assigned() { return *SaveData::current().eventsAssigned; }
    static void Tap(int times) {
        for (int i = 0; i < times; ++i) EventScreenUIMechanics::UpdateEventById(0, 1);
    }
    void Refresh() { game.eventMechanics.UpdateEvents(); }
};

TEST_F(DailyEventsTest, ANewGameDrawsTwiceAndShowsTheSecondSetDatedToday) {
    // 20:00 UTC on December 23 is already December 24 in the player's time zone.
    ShowObjectives();
    // The first three numbers go to StartEventController, the last three to the refresh below.
    game.ScriptDraws({0, 1, 2, 3, 5, 4});
    game.eventController.StartEventController();
    EXPECT_EQ(Assigned(), (std::vector<int>{0, 1, 2}));
    // No date is stored yet, so the first refresh takes this for a new day and draws again.
    EXPECT_FALSE(SaveData::current().DailyTime.has_value());
    EXPECT_EQ(Row(0).EventName->text, "Fingers Training");

    Refresh();
    EXPECT_EQ(Assigned(), (std::vector<int>{3, 5, 4}));
    EXPECT_EQ(SaveData::current().DailyTime, "12/23/2026");
    EXPECT_EQ(Row(0).EventName->text, "Shopkeeper");
    EXPECT_EQ(Row(1).EventName->text, "Speed Mixer");
    EXPECT_EQ(Row(2).EventDescription->text, "Buy upgrades in the shop!");
    EXPECT_EQ(Row(0).EventProgressText->text, "0 / 50");
    EXPECT_EQ(Row(0).EventButtonText->text, "12000");
    EXPECT_FALSE(Row(0).GetButton->interactable);
}

TEST_F(DailyEventsTest, WithSlowProductionEveryRewardIs12000AndBakingAndMixingNeed6000) {
    ShowObjectives();
    game.ScriptDraws({0, 1, 2, 0, 1, 2});
    game.StartUp();
    // Such slow rates count as 10 a second each, so a reward is (10 + 10) * 600 = 12000, and
    // baking or mixing needs 10 * 600 = 6000.
    for (int id = 0; id < 7; ++id) EXPECT_EQ(game.Event(id).EventReward, 12000) << id;
    EXPECT_EQ(Row(1).EventProgressText->text, "0 / 6000");
    EXPECT_EQ(Row(2).EventProgressText->text, "0 / 6000");
    EXPECT_EQ(Row(2).EventButtonText->text, "12000");
}

TEST_F(DailyEventsTest, ACompletedObjectiveIsAnnouncedOnceAndItsClaimPays) {
    ShowObjectives();
    game.ScriptDraws({0, 1, 2, 0, 3, 5});
    game.StartUp();

    // One tap short of the 1000 needed, so nothing may be announced yet.
    Tap(999);
    EXPECT_FALSE(EventScreenUI::IsNotifying());
    EXPECT_TRUE(game.banner.text.empty());
    Tap(1);
    EXPECT_EQ(game.banner.text, "Congratulations! You completed an objective!");
    EXPECT_EQ(game.bannerMotion.lastPlayed(), "NotificationMove");
    EXPECT_EQ(game.bannerSound.playCount(), 0);
    EXPECT_TRUE(EventScreenUI::IsNotifying());

    // With the banner emptied, a second announcement would leave text behind.
    game.banner.text = "";
    Tap(500);
    EXPECT_TRUE(game.banner.text.empty());
    Refresh();
    // Progress has gone on to 999 + 1 + 500 = 1500, but the row stops at the requirement.
    EXPECT_EQ(Row(0).EventProgressText->text, "1000 / 1000");
    EXPECT_FLOAT_EQ(Row(0).EventProgress->value(), 1.0f);
    EXPECT_TRUE(Row(0).GetButton->interactable);

    // The dot is put out by hand; the refresh must light it again while a finished objective is
    // still unclaimed.
    EventScreenUI::SetNotifying(false);
    Refresh();
    EXPECT_TRUE(EventScreenUI::IsNotifying());

    testing::Press(*Row(0).GetButton);
    EXPECT_EQ(SaveData::current().CookieCount, 12000);
    EXPECT_EQ(testing::Statistic(7), 1);
    EXPECT_EQ(game.claimSound.playCount(), 1);
    EXPECT_FALSE(EventScreenUI::IsNotifying());
    EXPECT_EQ(Row(0).EventButtonText->text, "Complete!");
    EXPECT_FALSE(Row(0).GetButton->interactable);
}

TEST_F(DailyEventsTest, AnObjectiveWaitingAtStartUpLightsTheDotWhileItsPageIsHidden) {
    // Date, table and set are all stored and valid for today, so StartUp keeps them. Objective 0
    // is second in the set, hence Row(1) below.
    auto& record = SaveData::current();
    record.DailyTime = "12/23/2026";
    record.eventElements = EventElementController::InitializeDefaultArray();
    record.eventsAssigned = std::vector<int>{4, 0, 2};
    // Written straight into the record, past UpdateEventById, so only the start-up pass can light
    // the dot.
    game.Event(0).EventProgress = 1000;
    game.StartUp();
    EXPECT_FALSE(game.objectivesPage.activeSelf());
    EXPECT_TRUE(EventScreenUI::IsNotifying());
    EXPECT_EQ(Row(1).EventProgressText->text, "1000 / 1000");
    EXPECT_TRUE(Row(1).GetButton->interactable);
}

TEST_F(DailyEventsTest, OnlyTheObjectivesOfTheDayAdvance) {
    game.ScriptDraws({0, 1, 2, 3, 4, 5});
    game.StartUp();
    // The set of the day is 3, 4, 5 by now, so taps for objective 0 are not counted.
    Tap(10);
    EventScreenUIMechanics::UpdateEventById(3, 10);
    EXPECT_EQ(game.Event(0).EventProgress, 0);
    EXPECT_EQ(game.Event(3).EventProgress, 10);
}

TEST_F(DailyEventsTest, APressOnAnUnfinishedObjectiveCreditsNothing) {
    ShowObjectives();
    game.ScriptDraws({0, 1, 2, 0, 1, 2});
    game.StartUp();
    Tap(10);
    // Calls the handler directly, since Press would stop at the disabled button; 10 of 1000 taps
    // must not pay.
    game.eventMechanics.GetEvent(0, Row(0));
    EXPECT_EQ(SaveData::current().CookieCount, 0);
    EXPECT_FALSE(game.Event(0).EventClaimed);
    EXPECT_FALSE(Row(0).GetButton->interactable);
}

TEST_F(DailyEventsTest, TheSetIsRenewedOnANewUtcDateOnly) {
    ShowObjectives();
    // 14:00 UTC is 23:00 local time, one hour before local midnight.
    game.wall->Set(Utc(2026, 12, 23, 14, 0, 0));
    // Four sets: two for the start-up, one for December 24 and one for January 24.
    game.ScriptDraws({0, 1, 2, 0, 1, 2, 3, 4, 5, 5, 4, 3});
    game.StartUp();
    Tap(20);

    // Local midnight passes (UTC+9), the UTC date does not.
    game.wall->Set(Utc(2026, 12, 23, 15, 0, 1));
    Refresh();
    game.wall->Set(Utc(2026, 12, 23, 23, 59, 59));
    Refresh();
    EXPECT_EQ(Assigned(), (std::vector<int>{0, 1, 2}));
    // The 20 taps are still there, so neither refresh has rebuilt the table.
    EXPECT_EQ(game.Event(0).EventProgress, 20);

    game.wall->Set(Utc(2026, 12, 24, 0, 0, 1));
    // Set before the refresh that crosses the date, because the new table uses the rates of that
    // moment: (50 + 10) * 600 = 36000, with the idle dough rate counted as 10.
    SaveData::current().CookiePerSecond = 50;
    Refresh();
    EXPECT_EQ(Assigned(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(SaveData::current().DailyTime, "12/24/2026");
    EXPECT_EQ(game.Event(0).EventProgress, 0);
    EXPECT_EQ(game.Event(3).EventReward, (50 + 10) * 600);

    // The same day of a later month is another date.
    game.wall->Set(Utc(2027, 1, 24, 9, 0, 0));
    Refresh();
    EXPECT_EQ(Assigned(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(SaveData::current().DailyTime, "1/24/2027");
}

TEST_F(DailyEventsTest, RequirementsAndRewardsHoldForTheWholeDay) {
    game.ScriptDraws({0, 1, 2, 0, 1, 2});
    game.StartUp();
    SaveData::current().CookiePerSecond = 1000;
    SaveData::current().CookieDoughPerSecond = 200;
    // Three hours on from 20:00 is 23:00 UTC, still December 23, so the higher rates must not
    // touch the day's numbers.
    game.wall->Advance(3 * 3600);
    Refresh();
    EXPECT_EQ(game.Event(1).EventBaseRequirement, 6000);
    EXPECT_EQ(game.Event(2).EventReward, 12000);
}

TEST_F(DailyEventsTest, ARowClaimsTheObjectiveItShowsAfterTheSetChanged) {
    ShowObjectives();
    game.ScriptDraws({0, 1, 2, 0, 1, 2, 3, 4, 5});
    game.StartUp();

    game.wall->Set(Utc(2026, 12, 24, 8, 0, 0));
    Refresh();
    ASSERT_EQ(Assigned(), (std::vector<int>{3, 4, 5}));
    // 10 + 40 finishes objective 4. The second row showed objective 1 the day before, so a claim
    // still tied to that id would pay for the wrong one.
    EventScreenUIMechanics::UpdateEventById(4, 10);
    EventScreenUIMechanics::UpdateEventById(4, 40);
    Refresh();
    EXPECT_EQ(Row(1).EventName->text, "Master Upgrader");
    testing::Press(*Row(1).GetButton);
    EXPECT_TRUE(game.Event(4).EventClaimed);
    EXPECT_FALSE(game.Event(1).EventClaimed);
    EXPECT_EQ(SaveData::current().CookieCount, 12000);
    EXPECT_EQ(Row(1).EventButtonText->text, "Complete!");
}

TEST_F(DailyEventsTest, ALoadedSaveWithADamagedSetIsRepaired) {
    auto& record = SaveData::current();
    record.DailyTime = "12/23/2026";
    auto table = EventElementController::InitializeDefaultArray();
    table[0]->EventProgress = 300;
    table[0]->EventName = "Old name";
    // Cut to four of the seven entries. The start-up has to add the rest while keeping the 300
    // already counted, and it replaces the old name.
    table.resize(4);
    record.eventElements = table;
    // Damaged in two ways: two ids instead of three, and no objective 9.
    record.eventsAssigned = std::vector<int>{0, 9};
    // Three draws are enough: the stored date is today's, so only the repair draws.
    game.ScriptDraws({0, 4, 2});
    game.StartUp();
    EXPECT_EQ(record.eventElements->size(), 7u);
    EXPECT_EQ(game.Event(0).EventProgress, 300);
    EXPECT_EQ(game.Event(0).EventName, "Fingers Training");
    EXPECT_EQ(game.Event(6).EventName, "Competitor");
    EXPECT_EQ(Assigned(), (std::vector<int>{0, 4, 2}));
}

TEST_F(DailyEventsTest, AnUnreadableDateIsANewDay) {
    auto& record = SaveData::current();
    // Year first is not the month/day/year form the record uses. The set itself is valid, so just
    // one draw follows, made by the refresh.
    record.DailyTime = "2026-12-23";
    record.eventElements = EventElementController::InitializeDefaultArray();
    record.eventsAssigned = std::vector<int>{0, 1, 2};
    game.ScriptDraws({5, 4, 3});
    game.StartUp();
    EXPECT_EQ(Assigned(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(record.DailyTime, "12/23/2026");
}

}  // namespace
}  // namespace bakehouse
