/*
 * Checks how the table of seven daily objectives is built and how three of them are drawn, without
 * a scene. The table takes its numbers from the production rates in SaveData at the moment of the
 * call, so a test sets the rates first. The draw reads the process-wide random source, which the
 * fixture replaces with a scripted one before each test and resets after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "progress/event_element_controller.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

class EventTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Random::UseSource(draws);
    }
    void TearDown() override { engine::ResetProcessState(); }
    // Created with the fixture object, so it exists before SetUp hands it over. Sharing it lets a
    // test push values and count those left.
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
};

TEST_F(EventTableTest, SlowBakeriesAreCountedAsMakingTenASecond) {
    // 0.5 and 0 are both counted as 10: rewards are (10 + 10) * 600 = 12000, requirements 10 * 600
    // = 6000.
    SaveData::current().CookiePerSecond = 0.5;
    SaveData::current().CookieDoughPerSecond = 0;
    const auto table = EventElementController::InitializeDefaultArray();
    ASSERT_EQ(table.size(), 7u);
    for (std::size_t id = 0; id < table.size(); ++id) {
        EXPECT_EQ(table[id]->Id, static_cast<int>(id));
        EXPECT_EQ(table[id]->EventReward, 12000);
        EXPECT_EQ(table[id]->EventProgress, 0);
        EXPECT_FALSE(table[id]->EventClaimed);
        EXPECT_FALSE(table[id]->EventNotified);
    }
    EXPECT_EQ(table[0]->EventName, "Fingers Training");
    EXPECT_EQ(table[0]->EventBaseRequirement, 1000);
    EXPECT_EQ(table[0]->EventProgressText, "1000 left");
    EXPECT_EQ(table[1]->EventBaseRequirement, 6000);
    EXPECT_EQ(table[1]->EventProgressText, "6000 left");
    EXPECT_EQ(table[2]->EventBaseRequirement, 6000);
    EXPECT_EQ(table[5]->EventDescription, "Buy mixers in the shop!");
    EXPECT_EQ(table[6]->EventName, "Competitor");
    EXPECT_EQ(table[6]->EventBaseRequirement, 300);
}

TEST_F(EventTableTest, RequirementsAndRewardsFollowTheRatesOfTheMoment) {
    SaveData::current().CookiePerSecond = 25;
    // 4.5 is used as it is, not raised to 10: 4.5 * 600 = 2700, and the reward is 29.5 * 600 =
    // 17700.
    SaveData::current().CookieDoughPerSecond = 4.5;
    const auto table = EventElementController::InitializeDefaultArray();
    EXPECT_EQ(table[1]->EventBaseRequirement, 15000);
    EXPECT_EQ(table[1]->EventProgressText, "15000 left");
    EXPECT_EQ(table[2]->EventBaseRequirement, 2700);
    EXPECT_EQ(table[3]->EventReward, (25 + 4.5) * 600);
}

TEST_F(EventTableTest, TheDrawGivesThreeDistinctObjectivesAndNeverTheSeventh) {
    // Repeats are drawn again: 2 is kept, 2 and 2 are dropped, 5 is kept, 2 and 5 are dropped, 0
    // is kept. That uses up all seven values.
    for (int value : {2, 2, 2, 5, 2, 5, 0}) draws->Push(value);
    EventElementController::AssignThreeRandomEventsStatic();
    EXPECT_EQ(SaveData::current().eventsAssigned, (std::vector<int>{2, 5, 0}));
    EXPECT_EQ(draws->remaining(), 0u);

    // A source stuck on one number still ends the draw.
    EventElementController::AssignThreeRandomEventsStatic();
    EXPECT_EQ(SaveData::current().eventsAssigned, (std::vector<int>{0, 1, 2}));

    engine::Random::UseSource(std::make_shared<engine::SeededRandom>(7));
    for (int round = 0; round < 200; ++round) {
        EventElementController::AssignThreeRandomEventsStatic();
        auto ids = *SaveData::current().eventsAssigned;
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_TRUE(std::ranges::all_of(ids, [](int id) { return id >= 0 && id <= 5; }));
        // adjacent_find only compares neighbours, so the ids must be sorted for it to find a
        // repeat.
        std::ranges::sort(ids);
        EXPECT_EQ(std::ranges::adjacent_find(ids), ids.end());
    }
}

}  // namespace
}  // namespace bakehouse
