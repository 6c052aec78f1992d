/*
 * Checks how the shop prices, shows and sells its three catalogues: producers paid in dough,
 * upgrades and mixers paid in cookies. The fixture starts the catalogues; a test then sets levels,
 * balances and the batch label, calls an update or buy method of the mechanics, and compares the
 * save record with the row's texts and button. Expected prices come from the shared formulas or
 * from worked figures. Updates write to the rows and, for producers, also store the price in the
 * entry, while a buy changes level, balance and objective progress and refreshes the rows itself.
 */
#include "economy/shop_screen_ui_mechanics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/formulas.hpp"
#include "state/player_properties.hpp"
#include "shop_fixture.hpp"

namespace bakehouse {
namespace {

using testing::Mixer;
using testing::Producer;
using testing::Upgrade;

// The three row helpers differ in the list they look in: Content holds producers, UpgradeContent
// upgrades and ManagerContent mixers.
class ShopPricingTest : public testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        StartCatalogues();
    }
    ShopElementItemController& ProducerRow(std::size_t id) { return Row("Content", id); }
    ShopElementItemController& UpgradeRow(std::size_t id) { return Row("UpgradeContent", id); }
    ShopElementItemController& MixerRow(std::size_t id) { return Row("ManagerContent", id); }

    // Objectives of the day: Shopkeeper, Master Upgrader and Speed Mixer.
    void AssignShopObjectives() {
        // Objective 3 counts producers bought, 4 upgrades and 5 mixers. Seven elements are made so
        // that these ids are also valid positions in the vector.
        record().eventsAssigned = std::vector<int>{3, 4, 5};
        std::vector<EventElementPtr> events;
        for (int id = 0; id < 7; ++id) events.push_back(std::make_shared<EventElement>(id, "", "", 50, false, "", 1));
        record().eventElements = events;
    }
    // Needs AssignShopObjectives first, since it reads straight through the optional list.
    double EventProgress(std::size_t id) { return record().eventElements->at(id)->EventProgress; }
};

// The price is the formula's, never the shorter figure the button reads: a new baker costs
// 100.00000000000009 dough, so 100 dough in hand does not pay it although both read "100".
TEST_F(ShopPricingTest, ANewProducerCostsItsExactPriceNotTheHundredItsButtonReads) {
    record().CookieDoughCount = 100;
    mechanics->UpdateShopPricing();
    ShopElementItemController& row = ProducerRow(0);
    EXPECT_EQ(Producer(0).Price, 100.00000000000009);
    EXPECT_EQ(row.Price->text, "100");
    EXPECT_FALSE(row.BuyButton->interactable);
    // The button is already greyed; calling the buy directly shows that the purchase checks the
    // balance for itself.
    mechanics->BuyFromShop(0, 100);
    EXPECT_EQ(Producer(0).Level, 0) << "a press that lands anyway buys nothing";
    EXPECT_EQ(record().CookieDoughCount, 100);

    // One dough more covers the tiny excess over 100, so the same row turns pressable after a
    // refresh.
    record().CookieDoughCount = 101;
    mechanics->UpdateShopPricing();
    EXPECT_TRUE(row.BuyButton->interactable);
    EXPECT_EQ(row.Level->text, "0");
    EXPECT_EQ(row.NextLevel->text, "25");
    EXPECT_EQ(row.Multiplier->text, "x2");
    EXPECT_EQ(row.BuyType->sprite, "icon_dough");
    EXPECT_EQ(row.BuyType->color, mechanics->Orange);
    mechanics->BuyFromShop(0, 100);
    EXPECT_EQ(Producer(0).Level, 1);
    EXPECT_EQ(record().CookieDoughCount, 101 - 100.00000000000009);

    // Back to level 0 to price ten at once: 100 x (1 + 1.1 + ... + 1.1^9) = 1593.74. The button
    // drops the fraction and reads 1593 instead of rounding up.
    Producer(0).Level = 0;
    SetMultiplier("x10");
    mechanics->UpdateShopPricing();
    EXPECT_EQ(Producer(0).Price, 1593.7424601000023);
    EXPECT_EQ(row.Price->text, "1593");
}

// Pressable exactly when the balance reaches the exact price, in every catalogue and at every
// size of the display form, and the buy then charges that price: a balance one step of a
// double below it reads the same as the price, and is greyed and refused.
TEST_F(ShopPricingTest, TheButtonIsPressableExactlyWhenTheBalanceReachesTheExactPrice) {
    enum Kind { kProducer, kUpgrade, kMixer };
    struct Case {
        Kind kind;
        std::size_t id;
        double level;
        const char* batch;
    };
    // The levels and batches spread the prices from about a hundred to far beyond a million, so
    // both plain and suffixed figures are covered, as are both price formulas.
    const Case cases[] = {
        {kProducer, 0, 0, "x1"},  {kProducer, 0, 97, "x1"}, {kProducer, 3, 300, "x10"}, {kMixer, 0, 0, "x1"},
        {kMixer, 5, 40, "x100"},  {kUpgrade, 0, 0, "x1"},   {kUpgrade, 1, 7, "x10"},    {kUpgrade, 2, 0, "x1"},
        {kUpgrade, 5, 12, "x10"},
    };
    for (const Case& c : cases) {
        SetMultiplier(c.batch);
        ShopElement& entry = c.kind == kProducer ? Producer(c.id) : c.kind == kMixer ? Mixer(c.id) : Upgrade(c.id);
        entry.Level = c.level;
        const int batch = BatchSize(c.batch);
        // Upgrades 0 and 1 use the geometric formula like producers and mixers; from id 2 on the
        // price depends on level and batch alone, and the starting price plays no part.
        const double price = c.kind == kUpgrade && c.id >= 2 ? PowerPrice(c.level, batch)
                                                             : GeometricPrice(entry.StartingPrice, c.level, batch);
        // A reference into the record, so the assignments below set the very balance that the buy
        // reads and charges.
        double& balance = c.kind == kProducer ? record().CookieDoughCount : record().CookieCount;
        ShopElementItemController& row = c.kind == kProducer ? ProducerRow(c.id)
                                         : c.kind == kMixer  ? MixerRow(c.id)
                                                             : UpgradeRow(c.id);
        // The refresh comes before the buy so the row has been priced at the balance just set. The
        // second argument is the entry's starting price, as in the direct calls of the other
        // tests.
        auto refreshAndBuy = [&] {
            if (c.kind == kProducer) {
                mechanics->UpdateShopPricing();
                mechanics->BuyFromShop(static_cast<int>(c.id), entry.StartingPrice);
            } else if (c.kind == kMixer) {
                mechanics->UpdateManagerPricing();
                mechanics->BuyFromManager(static_cast<int>(c.id), entry.StartingPrice);
            } else {
                mechanics->UpdateUpgradePricing();
                mechanics->BuyFromUpgrade(static_cast<int>(c.id), entry.StartingPrice);
            }
        };
        const std::string where = std::to_string(c.kind) + "/" + std::to_string(c.id) + " at " + c.batch;

        // The largest double below the price, which is the closest a balance can come without
        // paying.
        balance = std::nextafter(price, 0.0);
        refreshAndBuy();
        EXPECT_EQ(entry.Level, c.level) << where << ": one step short buys nothing";
        EXPECT_EQ(balance, std::nextafter(price, 0.0)) << where;
        EXPECT_FALSE(row.BuyButton->interactable) << where;

        balance = price;
        refreshAndBuy();
        EXPECT_EQ(entry.Level, c.level + batch) << where;
        // Comparing with exactly 0 works because a value minus itself leaves no rounding error;
        // charging a rounded price would leave a remainder.
        EXPECT_EQ(balance, 0) << where << ": the exact price is charged";
    }
}

TEST_F(ShopPricingTest, BuyingTenProducersRaisesTheLevelAndTheObjectiveAndTheNextPrice) {
    AssignShopObjectives();
    record().CookieDoughCount = 2000;
    SetMultiplier("x10");
    // No update call follows, so the row texts checked below were written by the buy itself.
    mechanics->BuyFromShop(0, 100);

    EXPECT_EQ(Producer(0).Level, 10);
    EXPECT_EQ(record().CookieDoughCount, 2000 - 1593.7424601000023);
    // The objective grows by the size of the batch, while the sound plays once for the whole
    // purchase.
    EXPECT_EQ(EventProgress(3), 10);
    EXPECT_EQ(buySound->playCount(), 1);
    ShopElementItemController& row = ProducerRow(0);
    EXPECT_EQ(row.Level->text, "10");
    EXPECT_EQ(row.NextLevel->text, "25");
    // Ten levels of the 25 needed for the milestone fill 10 / 25 = 0.4 of the bar.
    EXPECT_FLOAT_EQ(row.LevelSlider->fillAmount, 0.4f);

    // A single producer after ten costs 100 x 1.1^10, about 259.37.
    SetMultiplier("x1");
    mechanics->UpdateShopPricing();
    EXPECT_EQ(Producer(0).Price, 259.37424601000015);
}

// Rows show what a batch really adds: per second, the production factor 2 included, and
// the milestone the batch reaches; per tap, (level or 1) x milestone factor, after less before,
// so the first finger, which replaces the one a tap counts, adds nothing.
TEST_F(ShopPricingTest, RowsShowTheRealGainOfABatch) {
    struct Case {
        double level;
        const char* multiplier;
        double chips;
        const char* gain;
        const char* tapGain;
    };
    // Each 25 levels multiply production by 2 and taps by 4. From level 24 to 25, production goes
    // from 24 x 2 = 48 to 25 x 2 x 2 = 100, a gain of 52, and a tap from 24 to 25 x 4 = 100, a
    // gain of 76. From 10 to 110 four milestones are passed: 110 x 2 x 16 - 20 = 3500 and 110 x
    // 256 - 10 = 28150. With 500 chips the gains at level 25 double from 4 to 8.
    const Case cases[] = {
        {0, "x1", 0, "2", "+0"},       {1, "x1", 0, "2", "+1"},      {25, "x1", 0, "4", "+4"},
        {50, "x1", 0, "8", "+16"},     {24, "x1", 0, "52", "+76"},   {0, "x10", 0, "20", "+9"},
        {10, "x100", 0, "3500", "+28150"}, {25, "x1", 500, "8", "+8"},
    };
    for (const Case& c : cases) {
        // The first producer and the first mixer both start with a produce of 1, so at equal
        // levels one expected figure serves both; the two tap upgrades share the other.
        Producer(0).Level = c.level;
        Mixer(0).Level = c.level;
        Upgrade(0).Level = c.level;
        Upgrade(1).Level = c.level;
        // Set in each case, including back to 0, because the cases share one record.
        record().prestigeChips = c.chips;
        SetMultiplier(c.multiplier);
        mechanics->UpdateShopPricing();
        mechanics->UpdateManagerPricing();
        mechanics->UpdateUpgradePricing();
        EXPECT_EQ(ProducerRow(0).ProduceTopText->text, std::string("+") + c.gain) << c.level << c.multiplier;
        // The lower half of a producer's row carries the same figure with a minus, as the dough
        // used for the cookies above it.
        EXPECT_EQ(ProducerRow(0).ProduceBottomText->text, std::string("-") + c.gain) << c.level << c.multiplier;
        EXPECT_EQ(MixerRow(0).ProduceTopText->text, std::string("+") + c.gain) << c.level << c.multiplier;
        EXPECT_EQ(UpgradeRow(0).ProduceTopText->text, c.tapGain) << c.level << c.multiplier;
        EXPECT_EQ(UpgradeRow(1).ProduceTopText->text, c.tapGain) << c.level << c.multiplier;
    }
    ShopElementItemController& producer = ProducerRow(0);
    EXPECT_EQ(producer.ProduceTopCurrencyImage->sprite, "icon_cookie");
    EXPECT_EQ(producer.ProduceTopMethodImage->sprite, "per_second");
    EXPECT_EQ(producer.ProduceBottomCurrencyImage->sprite, "icon_dough");
    EXPECT_EQ(producer.ProduceBottomMethodImage->sprite, "per_second");
    ShopElementItemController& mixer = MixerRow(0);
    EXPECT_EQ(mixer.ProduceTopCurrencyImage->sprite, "icon_dough");
    // A mixer has a single effect, so the lower half of its row stays hidden.
    EXPECT_FALSE(mixer.ProduceBottomText->enabled);
    EXPECT_EQ(mixer.BuyType->sprite, "icon_cookie");
    EXPECT_EQ(mixer.BuyType->color, mechanics->White);
}

TEST_F(ShopPricingTest, MixersArePaidInCookies) {
    record().CookieCount = 101;
    // Plenty of dough, so a mixer charged to the wrong balance would still be bought, but this
    // figure would change.
    record().CookieDoughCount = 1e9;
    mechanics->UpdateManagerPricing();
    EXPECT_TRUE(MixerRow(0).BuyButton->interactable);
    EXPECT_FALSE(MixerRow(1).BuyButton->interactable);
    mechanics->BuyFromManager(0, 100);
    EXPECT_EQ(Mixer(0).Level, 1);
    EXPECT_EQ(record().CookieCount, 101 - GeometricPrice(100, 0, 1));
    EXPECT_EQ(record().CookieDoughCount, 1e9);
    // At level 1 the next mixer costs about 110 and less than one cookie is left, so the row greys
    // without a separate update call.
    EXPECT_FALSE(MixerRow(0).BuyButton->interactable) << "the buy refreshes its rows";
}

TEST_F(ShopPricingTest, TapUpgradesShowTheirGainPerTapAndCostCookies) {
    record().CookieCount = 150;
    mechanics->UpdateUpgradePricing();
    ShopElementItemController& finger = UpgradeRow(0);
    ShopElementItemController& chip = UpgradeRow(1);
    EXPECT_EQ(finger.ProduceTopText->text, "+0") << "a tap counts one finger until the first is bought";
    EXPECT_EQ(finger.ProduceTopCurrencyImage->sprite, "icon_cookie");
    EXPECT_EQ(finger.BuyType->sprite, "icon_cookie");
    // Taps gain a factor of 4 at a milestone, where producers show x2.
    EXPECT_EQ(finger.Multiplier->text, "x4");
    EXPECT_FALSE(finger.ProduceBottomText->enabled);
    EXPECT_TRUE(finger.BuyButton->interactable);
    EXPECT_EQ(chip.ProduceTopText->text, "+0");
    EXPECT_EQ(chip.ProduceTopCurrencyImage->sprite, "icon_dough");
    EXPECT_EQ(chip.ProduceTopCurrencyImage->color, mechanics->Orange);
    EXPECT_EQ(chip.BuyType->sprite, "icon_cookie") << "Chip Market is paid in cookies";
    EXPECT_EQ(chip.Price->text, "1000");
    EXPECT_FALSE(chip.BuyButton->interactable);
    // A producer's refresh stores the price in its entry; an upgrade's refresh writes it to the
    // row alone.
    EXPECT_EQ(Upgrade(0).Price, 0) << "upgrade prices are not stored";
}

TEST_F(ShopPricingTest, LuckyUpgradesShowTheirEffectAndAPowerPrice) {
    struct Case {
        const char* multiplier;
        double level;
        const char* price;
        const char* effects[4];
    };
    // 10^200 cookies, in thousands of "Dec".
    const std::string hundredToTheHundredth = "1" + std::string(167, '0') + ".000Dec";
    // The price is 10 to the power 2 x (level + batch): 100 for the first level, 10^20 for ten
    // from zero, and 10^8 for one at level 3. The effect grows with the batch but not with the
    // level, so the last case reads the same effects as the first.
    const Case cases[] = {
        {"x1", 0, "100", {"+0.2% crit chance", "+0.01% mega crit chance", "+200% crit damage", "+400% mega crit damage"}},
        {"x10", 0, "100.000Qi", {"+2% crit chance", "+0.1% mega crit chance", "+2000% crit damage", "+4000% mega crit damage"}},
        {"x100", 0, hundredToTheHundredth.c_str(),
         {"+20% crit chance", "+1% mega crit chance", "+20000% crit damage", "+40000% mega crit damage"}},
        {"x1", 3, "100.000M", {"+0.2% crit chance", "+0.01% mega crit chance", "+200% crit damage", "+400% mega crit damage"}},
    };
    for (const Case& c : cases) {
        SetMultiplier(c.multiplier);
        // Ids 2 to 5 are the lucky upgrades, and all four share one price, so a case lists one
        // price and four effects.
        for (std::size_t id = 2; id < 6; ++id) Upgrade(id).Level = c.level;
        mechanics->UpdateUpgradePricing();
        for (std::size_t id = 2; id < 6; ++id) {
            ShopElementItemController& row = UpgradeRow(id);
            EXPECT_EQ(row.ProduceTopText->text, c.effects[id - 2]) << c.multiplier;
            EXPECT_EQ(row.Price->text, c.price) << c.multiplier << " level " << c.level;
            // Lucky upgrades have no milestone factor to announce.
            EXPECT_EQ(row.Multiplier->text, "x1");
            EXPECT_EQ(row.BuyType->sprite, "icon_cookie");
            EXPECT_FALSE(row.ProduceBottomText->enabled);
        }
    }
}

TEST_F(ShopPricingTest, ALuckyUpgradeIsPressableAndChargedByItsPowerPrice) {
    AssignShopObjectives();
    record().CookieCount = 150;
    mechanics->UpdateUpgradePricing();
    EXPECT_TRUE(UpgradeRow(2).BuyButton->interactable);
    mechanics->BuyFromUpgrade(2, 100);
    EXPECT_EQ(Upgrade(2).Level, 1);
    // The power price is exactly 100, so 150 leaves exactly 50; the next level costs 10^4, which
    // greys the button again.
    EXPECT_EQ(record().CookieCount, 50);
    EXPECT_EQ(EventProgress(4), 1);
    EXPECT_EQ(UpgradeRow(2).Price->text, "10000");
    EXPECT_FALSE(UpgradeRow(2).BuyButton->interactable);

    // One cookie over the starting price, because the geometric formula can land a hair above the
    // round figure, as it does for the first baker.
    record().CookieCount = 1001;
    mechanics->BuyFromUpgrade(1, 1000);
    EXPECT_EQ(Upgrade(1).Level, 1) << "Chip Market is priced by the geometric formula";
    EXPECT_EQ(record().CookieCount, 1001 - GeometricPrice(1000, 0, 1));
}

TEST_F(ShopPricingTest, ABatchTheBalanceCannotPayBuysNothing) {
    AssignShopObjectives();
    // Both balances sit just under 100, the lowest price in each catalogue, so one purchase per
    // catalogue is refused.
    record().CookieDoughCount = 99.5;
    record().CookieCount = 99;
    mechanics->BuyFromShop(0, 100);
    mechanics->BuyFromUpgrade(3, 100);
    mechanics->BuyFromManager(0, 100);
    EXPECT_EQ(Producer(0).Level, 0);
    EXPECT_EQ(Upgrade(3).Level, 0);
    EXPECT_EQ(Mixer(0).Level, 0);
    EXPECT_EQ(record().CookieDoughCount, 99.5);
    EXPECT_EQ(record().CookieCount, 99);
    EXPECT_EQ(EventProgress(3) + EventProgress(4) + EventProgress(5), 0);
    EXPECT_EQ(buySound->playCount(), 0);
    // Rows are pressable when the catalogues start, and no update was called here, so the grey
    // state comes from the refused buy.
    EXPECT_FALSE(ProducerRow(0).BuyButton->interactable) << "the refused press greys its row";
}

// The record and the label disagree on purpose. A hundred bakers from zero cost about 13.8 million
// dough, which 1e8 covers; the refreshed price is then for one baker at level 100, as the label
// says.
TEST_F(ShopPricingTest, TheBuyTakesItsBatchFromTheRecordAndTheRowsFromTheLabel) {
    record().CookieDoughCount = 1e8;
    record().ShopMultiplier = "x100";
    shop->label->text = "x1";
    mechanics->BuyFromShop(0, 100);
    EXPECT_EQ(Producer(0).Level, 100);
    EXPECT_EQ(Producer(0).Price, GeometricPrice(100, 100, 1));
}

// The order is x1, x10, x100 and back to x1, and the choice is saved in the record. An unknown
// text or a missing value leads to x1, not to the step after x1.
TEST_F(ShopPricingTest, TheMultiplierCyclesAndAnyOtherTextStartsOver) {
    EXPECT_EQ(mechanics->ChangeMultiplierText(), "x10");
    EXPECT_EQ(mechanics->ChangeMultiplierText(), "x100");
    EXPECT_EQ(mechanics->ChangeMultiplierText(), "x1");
    EXPECT_EQ(record().ShopMultiplier, "x1");
    record().ShopMultiplier = "x7";
    EXPECT_EQ(mechanics->ChangeMultiplierText(), "x1");
    record().ShopMultiplier = std::nullopt;
    EXPECT_EQ(mechanics->ChangeMultiplierText(), "x1");
}

// Page 0 is producers, 1 upgrades and 2 mixers; a page outside these, such as -1, falls back to
// producers.
TEST_F(ShopPricingTest, UpdatePricingRefreshesOnlyTheShownPage) {
    record().CookieDoughCount = 1e30;
    record().CookieCount = 1e30;
    struct Case {
        int page;
        bool producers, upgrades, mixers;
    };
    for (const Case c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true},
                         Case{-1, true, false, false}}) {
        // A marker that no price can produce, put back before each case, so any row that lost it
        // was refreshed in that case.
        for (const char* panel : {"Content", "UpgradeContent", "ManagerContent"}) Row(panel, 0).Price->text = "stale";
        shop->shownPage = c.page;
        mechanics->UpdatePricing();
        EXPECT_EQ(ProducerRow(0).Price->text != "stale", c.producers) << c.page;
        EXPECT_EQ(UpgradeRow(0).Price->text != "stale", c.upgrades) << c.page;
        EXPECT_EQ(MixerRow(0).Price->text != "stale", c.mixers) << c.page;
    }
}

// With its list inactive the refresh skips the mixers altogether: neither the row's text nor the
// entry's stored price is touched.
TEST_F(ShopPricingTest, AHiddenListKeepsTheTextsOfItsLastRefresh) {
    scene->Find("ManagerContent")->SetActive(false);
    MixerRow(0).Price->text = "stale";
    mechanics->UpdateManagerPricing();
    EXPECT_EQ(MixerRow(0).Price->text, "stale");
    EXPECT_EQ(Mixer(0).Price, 0);
}

TEST_F(ShopPricingTest, ARebuiltListIsFoundAgain) {
    // This refresh meets the old list first, so a reference kept to it would make the later
    // refresh miss the new one.
    mechanics->UpdateManagerPricing();
    scene->Destroy(scene->Find("ManagerContent"));
    scene->Update();
    engine::GameObject& rebuilt = scene->AddRoot("ManagerContent");
    // One row for each of the 17 mixers; the last has a starting price of 1e18, shown as 1.000Qi.
    for (int row = 0; row < 17; ++row) rebuilt.AddChild(testing::MakeShopRow());
    mechanics->UpdateManagerPricing();
    EXPECT_EQ(Row("ManagerContent", 16).Price->text, "1.000Qi");
}

TEST_F(ShopPricingTest, WithoutTheShopScreenTheRecordGivesTheBatch) {
    // With no screen there is neither a label nor a shown page: the batch comes from the record
    // and the producers are the ones priced.
    mechanics->shopScreenUI = nullptr;
    record().ShopMultiplier = "x10";
    mechanics->UpdatePricing();
    EXPECT_EQ(Producer(0).Price, 1593.7424601000023);
}

}  // namespace
}  // namespace bakehouse
