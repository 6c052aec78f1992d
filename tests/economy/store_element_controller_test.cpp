/*
 * Checks the three shop catalogues from their built-in tables to the rows on screen. A controller
 * supplies default entries, merges a saved table into them by position, and at its first start
 * builds one row per entry in its list. The merge keeps saved progress but takes descriptions from
 * the defaults, and the result has the length of the default table. The row tests start the
 * catalogues on a scene and read the rows' first texts or press their buttons, which buy through
 * the save record.
 */
#include "economy/store_element_controller.hpp"

#include <gtest/gtest.h>

#include "economy/formulas.hpp"
#include "shop_fixture.hpp"

namespace bakehouse {
namespace {

using testing::Mixer;
using testing::Producer;
using testing::Upgrade;
using testing::ShopFixture;

// The table is held as a function, so cases from all three catalogues fit in one list and each
// builds its own fresh table.
struct DefaultEntryCase {
    ShopElementTable (*table)();
    std::size_t id;
    const char* name;
    double startingPrice;
    double startingProduce;
};

TEST(DefaultCatalogueTest, EntriesAreAsTheShopSellsThem) {
    EXPECT_EQ(ShopElementController::InitializeDefaultArrayStatic().size(), 15u);
    EXPECT_EQ(UpgradeElementController::InitializeDefaultArrayStatic().size(), 6u);
    EXPECT_EQ(ManagerElementController::InitializeDefaultArrayStatic().size(), 17u);

    const DefaultEntryCase cases[] = {
        {ShopElementController::InitializeDefaultArrayStatic, 0, "Homebaked", 100, 1},
        {ShopElementController::InitializeDefaultArrayStatic, 7, "Head Baker", 9801792000, 765765},
        {ShopElementController::InitializeDefaultArrayStatic, 13, "Elf", 712412277857280000, 869643893869},
        {ShopElementController::InitializeDefaultArrayStatic, 14, "House of Elves", 1.70978946685747e19,
         10435726726425},
        {UpgradeElementController::InitializeDefaultArrayStatic, 0, "Finger", 100, 0},
        {UpgradeElementController::InitializeDefaultArrayStatic, 1, "Chip Market", 1000, 0},
        {UpgradeElementController::InitializeDefaultArrayStatic, 5, "Lucky bake", 100, 0},
        {ManagerElementController::InitializeDefaultArrayStatic, 0, "Hands", 100, 1},
        {ManagerElementController::InitializeDefaultArrayStatic, 13, "Tornano", 1e15, 5e12},
        {ManagerElementController::InitializeDefaultArrayStatic, 16, "Black Hole", 1e18, 5e15},
    };
    for (const DefaultEntryCase& c : cases) {
        // Kept in a local because the table owns the entries, and the reference below must stay
        // valid through the checks.
        const ShopElementTable table = c.table();
        const ShopElement& entry = *table.at(c.id);
        EXPECT_EQ(entry.Name, c.name);
        EXPECT_EQ(entry.StartingPrice, c.startingPrice) << c.name;
        EXPECT_EQ(entry.StartingProduce, c.startingProduce) << c.name;
    }
    // The last producer's price is the listed one, not 24 times the price of "Elf".
    const ShopElementTable producers = ShopElementController::InitializeDefaultArrayStatic();
    // The product would be 17097894668574720000, which is 20000 above the listed price. Doubles of
    // this size are 2048 apart, so the two stay distinct.
    EXPECT_NE(producers[14]->StartingPrice, 24 * producers[13]->StartingPrice);
}

TEST(DefaultCatalogueTest, EveryEntryIsANewRecordAtItsPosition) {
    ManagerElementController controller;
    const ShopElementTable first = controller.InitializeDefaultArray();
    const ShopElementTable second = ManagerElementController::InitializeDefaultArrayStatic();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(*first[i], *second[i]);
        // Equal contents but separate objects: raising a level in one table must not show up in
        // another.
        EXPECT_NE(first[i], second[i]);
        // Id and position agree throughout the defaults, which the merge relies on to recognise a
        // saved entry.
        EXPECT_EQ(first[i]->Id, static_cast<int>(i));
        EXPECT_EQ(first[i]->SortId, first[i]->Id);
        EXPECT_EQ(first[i]->Level, 0);
        EXPECT_EQ(first[i]->Price, 0);
        EXPECT_EQ(first[i]->Multiplier, 2);
    }
}

// A saved table of any length with recognisable progress: entry i has level i + 1 and price 1000 +
// i. Up to 15 entries are cut from the defaults; beyond that, resize pads with nulls that become
// "Extra" entries whose Id matches their position. A count of 20 gives levels 1 to 20, the last
// five on extras.
ShopElementTable SavedProducers(std::size_t count) {
    ShopElementTable saved = ShopElementController::InitializeDefaultArrayStatic();
    saved.resize(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        if (!saved[i]) saved[i] = std::make_shared<ShopElement>(static_cast<int>(i), 0, "Extra", 1, 1);
        saved[i]->Level = static_cast<double>(i + 1);
        saved[i]->Price = 1000.0 + static_cast<double>(i);
    }
    return saved;
}

TEST(CatalogueMergeTest, AShorterSaveGainsTheNewEntriesAtLevelZero) {
    ShopElementController controller;
    const ShopElementTable saved = SavedProducers(10);
    const ShopElementTable merged = controller.CompareSavedToDefaultArray(saved);
    ASSERT_EQ(merged.size(), 15u);
    for (std::size_t i = 0; i < 10; ++i) {
        // Compares pointers, so the merge has to reuse the saved object and not copy it.
        EXPECT_EQ(merged[i], saved[i]) << "the saved record itself is kept";
        EXPECT_EQ(merged[i]->Level, static_cast<double>(i + 1));
        EXPECT_EQ(merged[i]->Price, 1000.0 + static_cast<double>(i));
    }
    for (std::size_t i = 10; i < 15; ++i) {
        EXPECT_EQ(merged[i]->Id, static_cast<int>(i));
        EXPECT_EQ(merged[i]->Level, 0);
    }
    EXPECT_EQ(merged[14]->Name, "House of Elves");
}

TEST(CatalogueMergeTest, ALongerSaveIsCutAndItsExtraLevelsAreLost) {
    ShopElementController controller;
    const ShopElementTable merged = controller.CompareSavedToDefaultArray(SavedProducers(20));
    ASSERT_EQ(merged.size(), 15u);
    // Entry 14 keeps its saved level of 14 + 1; the extras with levels 16 to 20 are dropped,
    // although their Ids match their positions.
    EXPECT_EQ(merged[14]->Level, 15);
}

TEST(CatalogueMergeTest, AnEntryAwayFromItsPositionOrMissingIsReplacedByTheDefault) {
    ShopElementController controller;
    ShopElementTable saved = SavedProducers(15);
    // A valid producer in the wrong place: its Id is 7 but it stands at position 3, so its level
    // 40 is discarded and not moved to position 7.
    saved[3] = std::make_shared<ShopElement>(7, 7, "Head Baker", 9801792000, 765765);
    saved[3]->Level = 40;
    saved[5] = nullptr;
    const ShopElementTable merged = controller.CompareSavedToDefaultArray(saved);
    EXPECT_EQ(merged[3]->Id, 3);
    EXPECT_EQ(merged[3]->Name, "Employee");
    EXPECT_EQ(merged[3]->Level, 0);
    EXPECT_EQ(merged[5]->Name, "Assist. Baker");
    EXPECT_EQ(merged[5]->Level, 0);
}

TEST(CatalogueMergeTest, ASavedEntryKeepsItsProgressAndTakesTheDefaultDescription) {
    UpgradeElementController controller;
    ShopElementTable saved = UpgradeElementController::InitializeDefaultArrayStatic();
    // A reference to the saved entry itself; each field except the Id is given a value unlike the
    // default, so the comparison shows which side each one came from.
    ShopElement& chip = *saved[1];
    chip.SortId = 9;
    chip.Name = "Old name";
    chip.StartingPrice = 5;
    chip.StartingProduce = 3;
    chip.Level = 12;
    chip.Price = 77;
    chip.Multiplier = 5;
    const ShopElementTable merged = controller.CompareSavedToDefaultArray(saved);
    // Level, price and multiplier come from the save; sort position, name, starting price and
    // starting produce come from the default.
    EXPECT_EQ(*merged[1], [] {
        ShopElement expected(1, 1, "Chip Market", 1000, 0);
        expected.Level = 12;
        expected.Price = 77;
        expected.Multiplier = 5;
        return expected;
    }());
}

TEST(CatalogueMergeTest, NoSaveGivesTheDefaultTable) {
    ManagerElementController controller;
    // A missing save is an empty optional, not an empty table, and yields plain defaults.
    const ShopElementTable merged = controller.CompareSavedToDefaultArray(std::nullopt);
    ASSERT_EQ(merged.size(), 17u);
    for (std::size_t i = 0; i < merged.size(); ++i)
        EXPECT_EQ(*merged[i], *ManagerElementController::InitializeDefaultArrayStatic()[i]);
}

using CatalogueRowsTest = ShopFixture;

TEST_F(CatalogueRowsTest, RowsStandInIdOrderWithTheirFirstTexts) {
    ShopElementTable saved = SavedProducers(15);
    // The record has to hold the saved table before the catalogues start, because the merge and
    // the rows are made then.
    record().shopElements = saved;
    StartCatalogues();

    ASSERT_EQ(scene->Find("Content")->children().size(), 15u);
    ASSERT_EQ(scene->Find("UpgradeContent")->children().size(), 6u);
    ASSERT_EQ(scene->Find("ManagerContent")->children().size(), 17u);
    ShopElementItemController& friendRow = Row("Content", 1);
    EXPECT_EQ(friendRow.Id, 1);
    EXPECT_EQ(friendRow.Name->text, "Friend");
    // The first price shown is the one stored in the save, 1000 + 1, not one worked out from the
    // level.
    EXPECT_EQ(friendRow.Price->text, "1001");
    EXPECT_EQ(friendRow.ProduceTopText->text, "6");
    // The saved level is 2, but a new row reads 0 until a pricing refresh fills it in.
    EXPECT_EQ(friendRow.Level->text, "0");
    EXPECT_TRUE(friendRow.BuyButton->interactable);
    EXPECT_EQ(friendRow.gameObject().transform.localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(Row("ManagerContent", 16).ProduceTopText->text, "5.000Qa");

    // The two tap upgrades start with a plain 1 although their starting produce is 0; the lucky
    // ones already show the effect of a single level.
    const char* upgradeGains[] = {"1", "1", "+0.2% crit chance", "+0.01% mega crit chance", "+200% crit damage",
                                  "+400% mega crit damage"};
    for (std::size_t id = 0; id < 6; ++id) EXPECT_EQ(Row("UpgradeContent", id).ProduceTopText->text, upgradeGains[id]);
}

// A controller that has already started hands back the table it is given without merging, so three
// entries stay three and no rows are added.
TEST_F(CatalogueRowsTest, ASecondStartChangesNothingAndAddsNoRows) {
    StartCatalogues();
    const OptionalArray<ShopElementPtr> shorter = ShopElementTable(SavedProducers(3));
    const OptionalArray<ShopElementPtr> again = producers->StartElementController(shorter, 0);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->size(), 3u);
    EXPECT_EQ(scene->Find("Content")->children().size(), 15u);
}

TEST_F(CatalogueRowsTest, ARowBuysItsOwnEntryEvenAfterTheCatalogueIsReplaced) {
    StartCatalogues();
    record().CookieDoughCount = 1000;
    record().CookieCount = 5000;
    // The presses share one cookie balance: Chip Market takes about 1000 of the 5000, leaving too
    // little for the third mixer.
    Row("Content", 0).BuyButton->Click();
    Row("UpgradeContent", 1).BuyButton->Click();
    Row("ManagerContent", 2).BuyButton->Click();
    EXPECT_EQ(Producer(0).Level, 1);
    EXPECT_EQ(record().CookieDoughCount, 1000 - GeometricPrice(100, 0, 1));
    EXPECT_EQ(Upgrade(1).Level, 1);
    EXPECT_EQ(Mixer(2).Level, 0) << "10000 cookies are needed, 4000 are left";

    // Prestige puts new default tables in place; the rows keep buying by Id.
    record().shopElements = ShopElementController::InitializeDefaultArrayStatic();
    // About 900 dough is left, enough for one more. A row tied to the old entry would raise that
    // one to level 2 and leave the new one at 0.
    Row("Content", 0).BuyButton->Click();
    EXPECT_EQ(Producer(0).Level, 1);
}

TEST_F(CatalogueRowsTest, WithoutItsListTheCatalogueIsStillMerged) {
    // Capturing begins before the start so that the one message about the absent list is counted.
    engine::Log::Capture log;
    scene->Destroy(scene->Find("Content"));
    scene->Update();
    // The catalogues were not started in this test, so this is a first start and the merge runs:
    // four saved entries grow to 15, and the fourth keeps level 4.
    const OptionalArray<ShopElementPtr> merged = producers->StartElementController(SavedProducers(4), 0);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(merged->size(), 15u);
    EXPECT_EQ((*merged)[3]->Level, 4);
    EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
}  // namespace bakehouse
