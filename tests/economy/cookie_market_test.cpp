/*
 * Checks the cookie market, where a share's price rises with the player's cookies and shares are
 * bought and sold all at once. The fixture wires the screen and its mechanics to each other;
 * OnClick handlers go through the screen and play a sound, while direct calls on the mechanics
 * test the trade alone. Opening the canvas sets the price immediately, and timed beats then
 * refresh texts and price until it is closed. Trades and prices live in SaveData::current(), so
 * tests change the record between steps to stand for play elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "economy/cookie_market_screen_ui.hpp"
#include "economy/cookie_market_screen_ui_mechanics.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_controller.hpp"
#include "state/playable_ranges.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

// Index of a running net result, which a losing sale can take below zero.
constexpr std::size_t ProfitMadeInMarket = 8;

struct CookieMarketTest : testing::FakeClockScene {
    CookieMarketScreenUI* market = nullptr;
    CookieMarketScreenUIMechanics* mechanics = nullptr;
    engine::AudioSource* sellSounds = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::GameObject& root = scene->AddRoot("CookieMarketCanvas");
        market = &root.AddComponent<CookieMarketScreenUI>();
        mechanics = &root.AddComponent<CookieMarketScreenUIMechanics>();
        sellSounds = &root.AddComponent<engine::AudioSource>();
        market->screenCanvas = &root.AddComponent<engine::Canvas>();
        // Starts closed, so the first ToggleCanvas in a test opens the market and the second
        // closes it.
        market->screenCanvas->enabled = false;
        // In order: share price, worth of the shares held, number of shares. Amounts are shown
        // without their fraction.
        for (int i = 0; i < 3; ++i)
            market->menuTexts.emplace_back(&root.AddChild("Text" + std::to_string(i)).AddComponent<engine::Text>());
        market->cookieMarketScreenUIMechanics = mechanics;
        market->SellSounds = sellSounds;
        // The two components refer to each other, so both directions must be set before Begin.
        mechanics->cookieMarketScreenUI = market;
        mechanics->screenUI = market;
        SaveData::current().statisticElements = StatisticElementController::InitializeDefaultArray();
        scene->Begin();
    }
    std::string Shown(int index) const { return market->menuTexts[static_cast<std::size_t>(index)]->text; }
    static double Profit() { return (*SaveData::current().statisticElements)[ProfitMadeInMarket]->StatisticProgress; }
};

TEST_F(CookieMarketTest, ABuyAndALaterSaleFollowTheCookieCount) {
    SaveData& record = SaveData::current();
    record.CookieCount = 12;
    market->ToggleCanvas();
    // The prices expected in these tests fit 5 plus a hundredth of the cookies: 5 + 12 / 100 =
    // 5.12.
    EXPECT_DOUBLE_EQ(record.StockPrice, 5.12);
    EXPECT_EQ(Shown(0), "C5");
    EXPECT_EQ(Shown(1), "C0");
    EXPECT_EQ(Shown(2), "0");

    market->OnClick_BuyAllShares();
    // 12 / 5.12 is 2.34, and only whole shares are bought: 2 for 10.24, leaving 1.76.
    EXPECT_DOUBLE_EQ(record.NumberOfShare, 2);
    EXPECT_DOUBLE_EQ(record.CookieSpentInCookieMarket, 10.24);
    EXPECT_NEAR(record.CookieCount, 1.76, 1e-12);
    Step(0.1);
    // Cookies put into shares still count towards the price (1.76 + 10.24 = 12), so buying does
    // not lower it.
    EXPECT_DOUBLE_EQ(record.StockPrice, 5.12);
    EXPECT_EQ(Shown(1), "C10");
    EXPECT_EQ(Shown(2), "2");

    record.CookieCount += 100;
    Step(0.1);
    EXPECT_DOUBLE_EQ(record.StockPrice, 6.12);
    // The texts were written just before the price pass of the same beat.
    EXPECT_EQ(Shown(0), "C5");
    Step(0.1);
    EXPECT_EQ(Shown(0), "C6");
    EXPECT_EQ(Shown(1), "C12");

    market->OnClick_SellAllShares();
    EXPECT_NEAR(record.CookieCount, 101.76 + 12.24, 1e-9);
    EXPECT_DOUBLE_EQ(record.NumberOfShare, 0);
    EXPECT_DOUBLE_EQ(record.CookieSpentInCookieMarket, 0);
    // Sold for 2 * 6.12 = 12.24 against 10.24 paid.
    EXPECT_NEAR(Profit(), 2, 1e-9);
    EXPECT_EQ(sellSounds->playCount(), 2);
}

TEST_F(CookieMarketTest, SpendingCookiesWhileHoldingSharesTurnsTheSaleIntoALoss) {
    SaveData& record = SaveData::current();
    record.CookieCount = 1000;
    market->ToggleCanvas();
    mechanics->BuyAllShares();  // 66 shares at 15
    // Sets the count alone, so these 10 leftover cookies drop out of the price while the 990 paid
    // for shares stay in: 5 + 990 / 100 = 14.90, a loss of 6.60 on 66 shares.
    record.CookieCount = 0;     // spent in the shop
    Step(0.1);
    EXPECT_LT(record.StockPrice, 15);
    mechanics->SellAllShares();
    EXPECT_LT(Profit(), 0);
    EXPECT_DOUBLE_EQ(Profit(), 66 * record.StockPrice - 990);
}

TEST_F(CookieMarketTest, TooFewCookiesBuyNothingButStillPlayTheSound) {
    SaveData& record = SaveData::current();
    record.CookieCount = 4;
    market->ToggleCanvas();
    // One share costs 5.04, more than the 4 cookies held, so the whole number of shares is 0.
    market->OnClick_BuyAllShares();
    EXPECT_DOUBLE_EQ(record.CookieCount, 4);
    EXPECT_DOUBLE_EQ(record.NumberOfShare, 0);
    EXPECT_EQ(sellSounds->playCount(), 1);

    market->OnClick_SellAllShares();  // nothing held: adds 0 everywhere
    EXPECT_DOUBLE_EQ(record.CookieCount, 4);
    EXPECT_DOUBLE_EQ(Profit(), 0);
}

TEST_F(CookieMarketTest, ADamagedPriceBuysNothing) {
    SaveData& record = SaveData::current();
    record.CookieCount = 100;
    // The market stays closed, so no price pass overwrites these values. Dividing by them would
    // give infinite, negative or NaN shares; NaN also fails every ordered comparison, so a test
    // for price <= 0 alone would let it through.
    for (double price : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        record.StockPrice = price;
        mechanics->BuyAllShares();
        EXPECT_DOUBLE_EQ(record.CookieCount, 100) << price;
        EXPECT_DOUBLE_EQ(record.NumberOfShare, 0) << price;
    }
}

TEST_F(CookieMarketTest, ThePriceIsOnlyRecomputedWhileTheMarketIsOpen) {
    SaveData& record = SaveData::current();
    record.CookieCount = 500;
    market->ToggleCanvas();
    EXPECT_DOUBLE_EQ(record.StockPrice, 10);
    market->ToggleCanvas();
    record.CookieCount = 5000;
    // An open market would move the price to 5 + 5000 / 100 = 55 here.
    Step(0.1);
    Step(0.1);
    EXPECT_DOUBLE_EQ(record.StockPrice, 10);
    // Closing must also end the repeating beat; otherwise each reopening could leave one more
    // running.
    EXPECT_EQ(scene->scheduler().RunningCount(), 0u);
}

// Amounts near the largest double: a sale, a purchase and the price stay finite, and
// what the save then holds is a save that loads whole.
TEST_F(CookieMarketTest, AmountsNearTheLargestDoubleSaturateAndStayFinite) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    SaveData& record = SaveData::current();
    // Chosen so that plain arithmetic overflows: the count plus the spent total, and the shares
    // times their price, both exceed the largest double and would become infinity.
    record.CookieCount = kLargest / 2;
    record.NumberOfShare = kLargest / 3;
    record.CookieSpent = kLargest;
    market->ToggleCanvas();
    EXPECT_EQ(record.StockPrice, kLargest) << "the price of more than the largest double's worth";
    mechanics->SellAllShares();
    EXPECT_EQ(record.CookieCount, kLargest);
    EXPECT_EQ(record.NumberOfShare, 0);
    EXPECT_TRUE(std::isfinite(Profit()));
    Step(0.1);
    EXPECT_EQ(record.StockPrice, kLargest);
    mechanics->BuyAllShares();
    EXPECT_TRUE(std::isfinite(record.CookieCount) && record.CookieCount >= 0) << record.CookieCount;
    EXPECT_TRUE(std::isfinite(record.CookieSpentInCookieMarket));
    // Count and price are both at the largest double, so exactly one share is affordable.
    EXPECT_EQ(record.NumberOfShare, 1);
    SaveRepairs repairs;
    ASSERT_TRUE(DecodePlayableSave(EncodeSaveData(record), nullptr, &repairs));
    // Empty repairs show that the decoder accepted the values as written, rather than correcting
    // them on load.
    EXPECT_TRUE(repairs.empty() && repairs.corrected.empty()) << repairs.Describe();
}

}  // namespace
}  // namespace bakehouse
