/*
 * Pins down what freshly constructed records hold and how the current SaveData is created,
 * replaced and shared. The current record is static state that outlives a single test, so the
 * fixture resets it on both sides of each one, and a new test that touches it should use the same
 * fixture.
 */
#include "state/save_data.hpp"

#include <gtest/gtest.h>

namespace bakehouse {
namespace {

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override { SaveData::ResetCurrent(); }
    // Resetting afterwards as well keeps a record from reaching other suites in the same process.
    void TearDown() override { SaveData::ResetCurrent(); }
};

TEST_F(SaveDataTest, FirstReadIsTheInitialRecordOfANewGame) {
    const SaveData& record = SaveData::current();
    EXPECT_TRUE(record.IsNewUser);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.StockPrice, 5);
    // This text is present from the start, while the arrays and the other texts below are absent,
    // so code that reads them has to check first.
    EXPECT_EQ(record.ShopMultiplier, "x1");
    EXPECT_EQ(record.volume, 2);
    EXPECT_EQ(record.CookieCount, 0);
    EXPECT_EQ(record.prestigeChips, 0);
    EXPECT_EQ(record.LastSavedTime, 0);
    EXPECT_FALSE(record.LoginStreakClaimed);
    EXPECT_FALSE(record.shopElements.has_value());
    EXPECT_FALSE(record.statisticElements.has_value());
    EXPECT_FALSE(record.eventsAssigned.has_value());
    EXPECT_FALSE(record.DailyTime.has_value());
    EXPECT_FALSE(record.LoginStreakRecorded.has_value());
    EXPECT_TRUE(SameContent(record, SaveData{}));
}

TEST_F(SaveDataTest, CurrentKeepsItsIdentityAndIgnoresAnAbsentRecord) {
    SaveData* first = &SaveData::current();
    EXPECT_EQ(first, &SaveData::current());

    // A null pointer is ignored: the current record stays the same object.
    SaveData::current(nullptr);
    EXPECT_EQ(first, &SaveData::current());

    auto loaded = std::make_shared<SaveData>();
    loaded->CookieCount = 42;
    SaveData::current(loaded);
    // The setter adopts the object itself and makes no copy. A pointer taken earlier, such as
    // first, no longer leads to the current record.
    EXPECT_EQ(loaded.get(), &SaveData::current());
    EXPECT_EQ(SaveData::current().CookieCount, 42);
}

TEST_F(SaveDataTest, ElementRecordsStartAsConstructed) {
    const ShopElement shop(3, 3, "Oven", 100, 1.5);
    EXPECT_EQ(shop.Level, 0);
    EXPECT_EQ(shop.Price, 0);
    // The multiplier starts at 2 although no argument gives it.
    EXPECT_EQ(shop.Multiplier, 2);

    const AchievementElement achievement(0, 0, "Cookie Clicker", "Tap the cookie", std::vector<Text>(5, "I"),
                                         std::vector<double>(5, 1.0), std::vector<bool>(5, false), "0%",
                                         std::vector<double>{1, 2, 3, 4, 5});
    EXPECT_EQ(achievement.AchievementProgress, 0);
    EXPECT_EQ(achievement.AchievementNotified, std::vector<bool>(5, false));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(achievement.AchievementReward, (std::vector<double>{1, 2, 3, 4, 5}));

    const EventElement event(1, "Bake", "Bake cookies", 6000, false, "0%", 12000);
    EXPECT_EQ(event.EventProgress, 0);
    EXPECT_FALSE(event.EventNotified);
    EXPECT_EQ(event.EventReward, 12000);
}

TEST_F(SaveDataTest, ARowAndTheRecordShareOneElement) {
    SaveData& record = SaveData::current();
    record.shopElements.emplace({std::make_shared<ShopElement>(0, 0, "Homebaked", 10, 0.2)});
    // This copies the pointer, not the element, so raising the level through row shows in the
    // record too.
    ShopElementPtr row = record.shopElements->front();
    row->Level += 1;
    EXPECT_EQ(record.shopElements->front()->Level, 1);
}

}  // namespace
}  // namespace bakehouse
