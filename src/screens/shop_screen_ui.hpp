#pragma once
// The shop, a canvas over the main screen with one page per catalogue: produce (the
// bakers), upgrade and manage (the mixers). A tab row switches the pages; a description
// line says what the shown page is for, and a button cycles the buy multiplier. While the
// shop is open the rows of the shown page are re-priced ten times a second. The shop
// reopens on the page it closed on.

#include <string>
#include <string_view>
#include <vector>

#include "economy/shop_screen_ui_mechanics.hpp"
#include "engine/audio.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class MenuScreenUI;
class TabButton;

class ShopScreenUI : public engine::Component, public ShopScreenView {
public:
    engine::Ref<engine::Canvas> ShopScreenCanvas;
    engine::Ref<engine::Text> ShopHeaderText;
    // Element 0 carries the description line, element 1 is the multiplier button; the
    // first text among each one's children is its label.
    std::vector<engine::Ref<engine::Button>> ShopSubHeaderButtons;
    std::vector<engine::Ref<TabButton>> ShopTabsButtons;  // produce, upgrade, manage
    std::vector<engine::Ref<engine::GameObject>> ShopTabs;  // the pages, in the same order
    engine::Ref<ShopScreenUIMechanics> shopScreenUIMechanics;
    engine::Ref<engine::AudioSource> MenuSounds;  // opening, closing, multiplier changes
    std::string PreviousMultiplier = "x1";        // the label before its latest change
    bool isShopBeingViewed = false;
    engine::Ref<MenuScreenUI> menuScreenUI;  // closed when the shop opens

    // Opens a closed shop, closes an open one.
    void ToggleShopScreenCanvas();
    // Shows the record's multiplier and starts re-pricing the shown page.
    void StartShopUpdate();
    bool IsProduceTabActive() const override;
    bool IsUpgradeTabActive() const override;
    bool IsManageTabActive() const override;

    // The multiplier button: x1 -> x10 -> x100 -> x1, re-pricing at once.
    void ChangeMultiplier();
    engine::Text* GetMultiplierText() const override;
    void SetMultiplierText(std::string_view value);
    std::string GetPreviousMultiplier() const;

    void SetShopHeaderText(std::string_view value);
    void SetSubHeaderOneText(std::string_view value);
    void SetSubHeaderTwoText(std::string_view value);
    void SetSubHeaderThreeText(std::string_view value);
    void SetSubHeaderOneColor(engine::Color value);
    void SetSubHeaderTwoColor(engine::Color value);
    void SetSubHeaderThreeColor(engine::Color value);

private:
    engine::Routine UpdateDisplay();
};

}  // namespace bakehouse
