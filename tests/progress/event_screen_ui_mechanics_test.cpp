/*
 * Checks which objectives UpdateEventById may advance, using only the static call and the SaveData
 * record, without a scene. An id has to be both assigned for the day and present in the table;
 * otherwise the call does nothing. Each test begins with a reset process state and fills in the
 * table, the assignment or both.
 */
#include "progress/event_screen_ui_mechanics.hpp"

#include <gtest/gtest.h>

#include "engine/platform.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

class EventProgressTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
    static void GiveEvents() {
        std::vector<EventElementPtr> events;
        // Every event needs 50, low enough for 10 + 45 = 55 to pass it.
        for (int id = 0; id < 7; ++id) events.push_back(std::make_shared<EventElement>(id, "", "", 50, false, "", 1));
        SaveData::current().eventElements = events;
    }
    static double Progress(std::size_t id) { return SaveData::current().eventElements->at(id)->EventProgress; }
};

TEST_F(EventProgressTest, WithNoEventAssignedNothingChanges) {
    GiveEvents();
    EventScreenUIMechanics::UpdateEventById(3, 10);
    EXPECT_EQ(Progress(3), 0);
}

TEST_F(EventProgressTest, OnlyTheEventsOfTheDayAdvance) {
    GiveEvents();
    SaveData::current().eventsAssigned = std::vector<int>{0, 3, 5};
    EventScreenUIMechanics::UpdateEventById(3, 10);
    EventScreenUIMechanics::UpdateEventById(3, 45);
    EventScreenUIMechanics::UpdateEventById(4, 10);
    EXPECT_EQ(Progress(3), 55) << "progress grows past the requirement";
    EXPECT_EQ(Progress(4), 0);
}

TEST_F(EventProgressTest, AnAssignedIdWithoutItsEventIsIgnored) {
    SaveData::current().eventsAssigned = std::vector<int>{0, 9, -1};
    // These two calls run with no table at all; the one after GiveEvents has seven entries, none
    // with id 9.
    EventScreenUIMechanics::UpdateEventById(9, 1);
    EventScreenUIMechanics::UpdateEventById(-1, 1);
    GiveEvents();
    EventScreenUIMechanics::UpdateEventById(9, 1);
    EXPECT_EQ(Progress(0), 0);
}

}  // namespace
}  // namespace bakehouse
