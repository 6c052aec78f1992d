#include "economy/cookie_market_screen_ui_mechanics.hpp"

#include <cmath>

#include "economy/cookie_market_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "state/playable_ranges.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {
constexpr int ProfitMadeInMarket = 8;
}  // namespace

engine::Routine CookieMarketScreenUIMechanics::PerformMechanics() {
    while (cookieMarketScreenUI && cookieMarketScreenUI->isCanvasCurrentlyViewed) {
        SaveData& record = SaveData::current();
        record.StockPrice =
            Saturated((record.CookieCount + (record.CookieSpent + record.CookieSpentInCookieMarket)) / 100 + 5);
        co_await engine::Wait{0.1};
    }
}

void CookieMarketScreenUIMechanics::BuyAllShares() {
    SaveData& record = SaveData::current();
    // A price of 0 or less can only come from a damaged save; it buys nothing rather
    // than an endless number of free shares.
    if (!(record.StockPrice > 0)) return;
    // Whole shares counted in double, so a huge cookie count cannot overflow an integer.
    const double shares = std::floor(record.CookieCount / record.StockPrice);
    if (!(shares >= 1)) return;
    const double cost = record.StockPrice * shares;
    record.CookieCount -= cost;
    record.CookieSpentInCookieMarket = Saturated(record.CookieSpentInCookieMarket + cost);
    record.NumberOfShare += shares;
}

void CookieMarketScreenUIMechanics::SellAllShares() {
    SaveData& record = SaveData::current();
    // A sale of more than the largest double's worth pays the largest double.
    const double proceeds = Saturated(record.NumberOfShare * record.StockPrice);
    AchievementScreenUIMechanics::UpdateStatisticsById(ProfitMadeInMarket, proceeds - record.CookieSpentInCookieMarket,
                                                       false);
    record.CookieCount = Saturated(record.CookieCount + proceeds);
    record.NumberOfShare = 0;
    record.CookieSpentInCookieMarket = 0;
}

}  // namespace bakehouse
