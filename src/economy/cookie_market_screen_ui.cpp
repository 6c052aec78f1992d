/*
 * Shows the market from the current record and passes its two buttons on to the mechanics, which
 * do the trading. The refresh loop formats price, value and share count and hands them to the
 * setters, which pair each with its message and text slot. The button handlers write no text
 * themselves, so a trade shows at the next refresh.
 */
#include "economy/cookie_market_screen_ui.hpp"

#include "economy/cookie_market_screen_ui_mechanics.hpp"
#include "state/player_message.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {
constexpr int StockPriceText = 0;
constexpr int ValuePriceText = 1;
constexpr int SharesOwnedText = 2;
}  // namespace

engine::Routine CookieMarketScreenUI::UpdateScreenUI() {
    // The price routine and the loop below both run on isCanvasCurrentlyViewed, so clearing it
    // ends each at its next check.
    if (cookieMarketScreenUIMechanics) cookieMarketScreenUIMechanics->StartMechanics();
    while (isCanvasCurrentlyViewed) {
        const SaveData& record = SaveData::current();
        SetStockPrice(PlayerProperties::ParseDoubleToString(record.StockPrice));
        SetValuePrice(PlayerProperties::ParseDoubleToString(record.StockPrice * record.NumberOfShare));
        SetSharesOwned(PlayerProperties::ParseDoubleToString(record.NumberOfShare));
        co_await engine::Wait{screenRefreshRate};
    }
}

void CookieMarketScreenUI::OnClick_BuyAllShares() {
    // Plays on the press itself, even when BuyAllShares returns without buying because the cookies
    // do not reach one share.
    if (SellSounds) SellSounds->Play();
    if (cookieMarketScreenUIMechanics) cookieMarketScreenUIMechanics->BuyAllShares();
}

void CookieMarketScreenUI::OnClick_SellAllShares() {
    if (SellSounds) SellSounds->Play();
    if (cookieMarketScreenUIMechanics) cookieMarketScreenUIMechanics->SellAllShares();
}

void CookieMarketScreenUI::SetStockPrice(std::string_view stockPrice) {
    SetTextValue(StockPriceText, PlayerMessage::CM_STOCK_PRICE_MESSAGE, stockPrice);
}

void CookieMarketScreenUI::SetValuePrice(std::string_view valuePrice) {
    SetTextValue(ValuePriceText, PlayerMessage::CM_TOTAL_VALUE_MESSAGE, valuePrice);
}

void CookieMarketScreenUI::SetSharesOwned(std::string_view sharesOwned) {
    SetTextValue(SharesOwnedText, PlayerMessage::CM_SHARE_OWNED_MESSAGE, sharesOwned);
}

}  // namespace bakehouse
