/*
 * Pins the economy's arithmetic with literal expected values. The formula tests are plain calls;
 * only the prestige multiplier reads the shared save record, so its test sets the chips there and
 * resets the process state on both sides. EXPECT_EQ compares doubles exactly, so reordering a
 * formula's floating-point steps can fail a test.
 */
#include "economy/formulas.hpp"

#include <gtest/gtest.h>

#include "economy/prestige_screen_ui.hpp"
#include "engine/platform.hpp"

namespace bakehouse {
namespace {

TEST(MilestoneFactorTest, DoublesOrQuadruplesEvery25LevelsAndStopsAtTheLargestInt) {
    struct Case {
        double level;
        double base;
        int factor;
    };
    // The power is level / 25 rounded down: 750 gives 2^30, while 775 would give 2^31 and so stops
    // at INT_MAX.
    const Case cases[] = {
        {0, 2, 1},         {24, 2, 1},         {25, 2, 2},          {49, 2, 2},           {50, 2, 4},
        {750, 2, 1 << 30}, {775, 2, INT_MAX},  {1e300, 2, INT_MAX}, {24, 4, 1},           {25, 4, 4},
        {375, 4, 1 << 30}, {400, 4, INT_MAX},  {5000, 4, INT_MAX},  {-30, 2, 0},          {-1e300, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MilestoneFactor(c.level, c.base), c.factor) << c.level << " base " << c.base;
}

TEST(PriceTest, GeometricPricesAreTheSumOfTheUnitsAsTheShopComputesThem) {
    struct Case {
        double startingPrice;
        double level;
        double batch;
        double price;
    };
    const Case cases[] = {
        {100, 0, 1, 100.00000000000009},
        {100, 0, 10, 1593.7424601000023},
        {100, 10, 1, 259.37424601000015},
    };
    for (const Case& c : cases) EXPECT_EQ(GeometricPrice(c.startingPrice, c.level, c.batch), c.price);
}

TEST(PriceTest, LuckyUpgradesCostAPowerOfAHundred) {
    // The exponent is level plus batch, so (3, 1) gives 100^4 = 1e8; a batch costs one power, not
    // the sum of its units.
    EXPECT_EQ(PowerPrice(0, 1), 100);
    EXPECT_EQ(PowerPrice(0, 10), 1e20);
    EXPECT_EQ(PowerPrice(0, 100), 1e200);
    EXPECT_EQ(PowerPrice(3, 1), 1e8);
}

TEST(BatchSizeTest, TheThreeMultipliersAndAnythingElseAsOne) {
    EXPECT_EQ(BatchSize("x1"), 1);
    EXPECT_EQ(BatchSize("x10"), 10);
    EXPECT_EQ(BatchSize("x100"), 100);
    EXPECT_EQ(BatchSize("x1000000"), 1);
    EXPECT_EQ(BatchSize(""), 1);
    EXPECT_EQ(BatchSize(std::nullopt), 1);
}

TEST(LevelUpExperienceTest, GrowsByATenthPerLevel) {
    EXPECT_EQ(LevelUpExperience(1), 121.00000000000001);
}

TEST(PrestigeMultiplierTest, EachChipAddsATwoHundredthOfAPercent) {
    engine::ResetProcessState();
    struct Case {
        double chips;
        double multiplier;
    };
    // Each chip adds 0.002, that is 0.2 %: 10 chips give 1.02 and 500 give 2.
    for (const Case c : {Case{0, 1}, Case{10, 1.02}, Case{500, 2}, Case{1, 1.002}}) {
        SaveData::current().prestigeChips = c.chips;
        EXPECT_EQ(PrestigeScreenUI::GetMultiplier(), c.multiplier) << c.chips;
    }
    engine::ResetProcessState();
}

}  // namespace
}  // namespace bakehouse
