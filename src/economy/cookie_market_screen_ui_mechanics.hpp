#pragma once
// The market's rules: the share price follows the cookies in hand plus the cookies paid
// for the shares held; shares are bought all at once with every cookie that fits and
// sold all at once.

#include "screens/screen_ui_mechanics.hpp"

namespace bakehouse {

class CookieMarketScreenUI;

class CookieMarketScreenUIMechanics : public ScreenUIMechanics {
public:
    engine::Ref<CookieMarketScreenUI> cookieMarketScreenUI;

    // Recomputes the share price every 0.1 s while the market is open.
    engine::Routine PerformMechanics() override;
    // As many whole shares as the cookies buy at the last computed price.
    void BuyAllShares();
    // Every share at the last computed price; the gain or loss counts as market profit.
    void SellAllShares();
};

}  // namespace bakehouse
