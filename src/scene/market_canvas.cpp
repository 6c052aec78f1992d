/*
 * Assembles the cookie market's dialog and connects its widgets to the buy and sell handlers. The
 * screen and its mechanics are two components on the dialog's canvas that refer to each other; the
 * buttons call the screen, which also receives the three value texts. The caller supplies the
 * close action and gets the screen back to keep.
 */
#include "economy/cookie_market_screen_ui_mechanics.hpp"
#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {

CookieMarketScreenUI& BuildMarketCanvas(engine::Scene& scene, std::function<void()> onClose) {
    const Dialog dialog =
        AddDialog(scene, "CookieMarketCanvas", ITEM_SCREEN_SORT_ORDER, "Cookie Market", {500, 600}, std::move(onClose),
                  true);
    engine::GameObject& window = *dialog.window;
    auto& screen = dialog.canvas->AddComponent<CookieMarketScreenUI>();
    auto& mechanics = dialog.canvas->AddComponent<CookieMarketScreenUIMechanics>();
    ui::UseScreenCanvas(screen, *dialog.canvas);
    screen.cookieMarketScreenUIMechanics = &mechanics;
    // The name and clip match an entry in the menu canvas's sound table, so selling here shares
    // the source that the menu holds.
    screen.SellSounds = &ui::SceneSound(scene, "SellCookieAudio", "sell");
    mechanics.cookieMarketScreenUI = &screen;
    mechanics.screenUI = &screen;

    AddParagraph(window, "MarketHelp",
                 "One share costs a cookie more for every 100 cookies you are worth. Buy while you bake, sell "
                 "when your bakery has grown.",
                 -DIALOG_HEADER_HEIGHT - 16, 84);
    // The list keeps the rows' order from top to bottom: price, worth, shares held. Each row sits
    // 64 units below the last.
    screen.menuTexts = {&AddValueRow(window, "StockPriceText", "Share price", -DIALOG_HEADER_HEIGHT - 116),
                        &AddValueRow(window, "ValuePriceText", "Your shares are worth", -DIALOG_HEADER_HEIGHT - 180),
                        &AddValueRow(window, "SharesOwnedText", "Shares held", -DIALOG_HEADER_HEIGHT - 244)};
    AddWideButton(window, "BuyAllSharesButton", "Buy all", {-112, -DIALOG_HEADER_HEIGHT - 370}, 200,
                  [&screen] { screen.OnClick_BuyAllShares(); }, ui::palette::Dough);
    AddWideButton(window, "SellAllSharesButton", "Sell all", {112, -DIALOG_HEADER_HEIGHT - 370}, 200,
                  [&screen] { screen.OnClick_SellAllShares(); }, ui::palette::Crust);
    AddParagraph(window, "MarketNote", "Buying spends every cookie that fits; selling sells every share.",
                 -DIALOG_HEADER_HEIGHT - 420, 56, 15);
    return screen;
}

}  // namespace bakehouse::scene
