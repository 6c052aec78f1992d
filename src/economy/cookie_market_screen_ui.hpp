#pragma once
// The cookie market: one stock whose price follows the player's wealth. The screen shows
// the price, the value of the shares held and their number, and offers buy-all and
// sell-all.

#include <string_view>

#include "engine/audio.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class CookieMarketScreenUIMechanics;

class CookieMarketScreenUI : public ScreenUI {
public:
    engine::Ref<CookieMarketScreenUIMechanics> cookieMarketScreenUIMechanics;
    engine::Ref<engine::AudioSource> SellSounds;  // both buttons play it

    // Starts the price routine, then shows the market every screenRefreshRate while open.
    engine::Routine UpdateScreenUI() override;
    void OnClick_BuyAllShares();
    void OnClick_SellAllShares();

    // Each takes an amount already in the display form.
    void SetStockPrice(std::string_view stockPrice);
    void SetValuePrice(std::string_view valuePrice);
    void SetSharesOwned(std::string_view sharesOwned);
};

}  // namespace bakehouse
