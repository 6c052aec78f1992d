/*
 * Builds the dialog for gains made while away: a line of text, two gain cards, and the buttons to
 * double or collect. The screen component and its mechanics sit on one canvas object and point at
 * each other, while the ad manager receives pointers to the double button and its label. The
 * header's close button and "Collect" both close through the screen.
 */
#include "economy/ad_manager.hpp"
#include "economy/offline_screen_ui_mechanics.hpp"
#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {
namespace {

constexpr engine::Vec2 Top{0.5f, 1};

// A currency card: its icon and the amount gained, in two lines.
engine::Text& AddGainCard(engine::GameObject& window, const std::string& name, const char* icon, float x, float top) {
    // `top` is the card's upper edge, and 80 is half its height. Measured from the card's centre,
    // the icon covers 4 to 68 and the text -70 to -6.
    engine::GameObject& card = ui::Add(window, name + "Card", {x, top - 80}, {200, 160}, Top);
    ui::AddPanel(card, engine::Color::Hex(0xf3e2c6), 18).raycastTarget = false;
    ui::AddImage(ui::Add(card, name + "Icon", {0, 36}, {64, 64}), icon);
    engine::Text& amount = ui::AddText(card, name, "", 24, {0, -38}, {184, 64}, ui::palette::Chocolate);
    amount.bold = true;
    amount.wrap = true;
    return amount;
}

}  // namespace

OfflineScreenUI& BuildOfflineCanvas(engine::Scene& scene, AdManager& offers) {
    // No close action is passed, because the screen it has to call can only be added once this
    // canvas exists; the listener follows below.
    const Dialog dialog = AddDialog(scene, "OfflineCanvas", OFFLINE_SORT_ORDER, "Welcome back!", {480, 560}, nullptr);
    engine::GameObject& window = *dialog.window;
    auto& screen = dialog.canvas->AddComponent<OfflineScreenUI>();
    auto& credits = dialog.canvas->AddComponent<OfflineScreenUIMechanics>();
    screen.offlineScreenUIMechanics = &credits;
    credits.offlineScreenUI = &screen;
    auto* canvas = dialog.canvas->GetComponent<engine::Canvas>();
    screen.screenCanvas = canvas;
    screen.OfflineScreenCanvas = canvas;
    screen.MenuSounds = &ui::SceneSound(scene, "OpenWindow", "open");
    screen.soundOnOpen = screen.MenuSounds;
    dialog.closeButton->AddListener([&screen] { screen.CloseOfflineCanvas(); });

    const float top = -DIALOG_HEADER_HEIGHT - 16;
    screen.menuTexts = {&AddParagraph(window, "OfflineTimeText", "", top, 60, 19),
                        &AddGainCard(window, "OfflineGainedText", "icon_cookie", -108, top - 76),
                        &AddGainCard(window, "OfflineMoneyGainedText", "icon_dough", 108, top - 76)};

    // The offer id is read from `offers` at the press, not while building. `offers` is held by
    // reference, so it must outlive the button.
    engine::Button& twice = AddWideButton(window, "OfflineDoubleButton", "Double!", {0, top - 300}, 300,
                                          [&offers] { offers.ShowAdOnClick(offers.rewardedVideoOfflineId); },
                                          ui::palette::Dough);
    // Pressable from the first offer pass after start-up.
    twice.interactable = false;
    offers.OfflineDoubleButton = &twice;
    offers.OfflineDoubleText = &ui::ButtonLabel(twice);
    AddWideButton(window, "CollectButton", "Collect", {0, top - 376}, 300, [&screen] { screen.CloseOfflineCanvas(); },
                  ui::palette::Crust);
    return screen;
}

}  // namespace bakehouse::scene
